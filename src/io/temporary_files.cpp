// The run's temporary files and the folder calls of the commit.
#include "io/temporary_files.hpp"

#include "io/error_line.hpp"
#include "os/system.hpp"
#include "support/limits.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Short, so they fit beside a target name of any length; random, so no one
// can plant the names a run will take.
constexpr char temporaryPrefix[] = ".stelvix-";
constexpr char temporarySuffix[] = ".tmp";
constexpr int randomDigits = 16;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isQuotaError(int code) {
#ifdef EDQUOT
    return code == EDQUOT;
#else
    (void)code; // Windows has no quota error of its own
    return false;
#endif
}

bool makeTemporaryName(char (&name)[nameCapacity + 1]) {
    unsigned char random[randomDigits / 2];
    if (systemCalls.randomBytes(random, sizeof random) != 0) {
        return false;
    }
    std::uint64_t value = 0;
    for (unsigned char byte : random) {
        value = value << 8 | byte;
    }
    std::size_t prefix = sizeof temporaryPrefix - 1;
    std::memcpy(name, temporaryPrefix, prefix);
    formatHex(value, randomDigits, name + prefix);
    std::memcpy(name + prefix + randomDigits, temporarySuffix, sizeof temporarySuffix);
    return true;
}

} // namespace

bool isTemporaryName(const char* name) {
    std::size_t prefix = sizeof temporaryPrefix - 1;
    std::size_t suffix = sizeof temporarySuffix - 1;
    if (std::strlen(name) != prefix + randomDigits + suffix ||
        std::memcmp(name, temporaryPrefix, prefix) != 0 ||
        std::memcmp(name + prefix + randomDigits, temporarySuffix, suffix) != 0) {
        return false;
    }
    for (int i = 0; i < randomDigits; ++i) {
        if (!isHexDigit(name[prefix + static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

void removeStaleTemporaries(int folder) {
    // The current folder is scanned through a handle of its own.
    int scan = folder == currentFolderHandle ? openFolderHandle(currentFolderHandle, ".", 0) : folder;
    const char* name;
    while (scan >= 0 && (name = systemCalls.nextFolderEntry(scan)) != nullptr) {
        FileStatus status;
        if (!isTemporaryName(name) || systemCalls.statusAt(folder, name, &status) != 0 ||
            status.kind != FileKind::regular || status.owner != systemCalls.userId()) {
            continue;
        }
        // A run holds a lock on each of its temporaries while it lives:
        // one that can be locked is no live run's.
        int fd = systemCalls.openAt(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
        if (fd < 0) {
            continue;
        }
        if (systemCalls.lockFile(fd) == 0) {
            systemCalls.unlinkAt(folder, name);
        }
        systemCalls.close(fd);
    }
    if (scan >= 0 && scan != folder) {
        systemCalls.close(scan);
    }
}

int createTemporary(int folder, char (&name)[nameCapacity + 1], int& lockHandle) {
    lockHandle = -1;
    for (int attempt = 0; attempt < temporaryTries; ++attempt) {
        if (!makeTemporaryName(name)) {
            return -1;
        }
        int fd = systemCalls.openAt(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            // Where locks cannot be had the file is only unprotected from
            // another run's clean-up, which then cannot lock it either.
            lockHandle = systemCalls.duplicate(fd);
            if (lockHandle >= 0) {
                (void)systemCalls.lockFile(lockHandle);
            }
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return -1;
}

void syncFolder(int folder, const char* shownPath) {
    // The files are in place already: a folder that cannot be synced costs
    // only durability, and only a real input/output error is worth a word.
    int handle = folder == currentFolderHandle ? openFolderHandle(currentFolderHandle, ".", 0) : folder;
    if (handle >= 0 && systemCalls.sync(handle) != 0 &&
        (errno == EIO || errno == ENOSPC || isQuotaError(errno))) {
        warnOnStandardError("cannot sync the folder of ", shownPath, errno);
    }
    if (handle >= 0 && handle != folder) {
        systemCalls.close(handle);
    }
}

int foreignTargetFailure(int folder, const char* name) {
    FileStatus old;
    bool foreign = systemCalls.statusAt(folder, name, &old) == 0 && old.owner != systemCalls.userId();
    return foreign ? foreignFileFailure : 0;
}

void warnOldFileLeft(const Text& oldFile, const Text& leftAs, int code) {
    Text shown = oldFile;
    appendLiteral(shown, ", left as ");
    appendText(shown, leftAs);
    char named[maxText + 1];
    std::memcpy(named, shown.bytes, static_cast<std::size_t>(shown.length));
    named[shown.length] = '\0';
    warnOnStandardError("cannot remove the old ", named, code);
}
