// The run's temporary files and the folder calls of the commit.
#include "io/stage/temporary_files.hpp"

#include "io/file/error_line.hpp"
#include "os/system.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Short, so they fit beside a target name of any length; random, so no one
// can plant the names a run will take.
constexpr char runPrefix[] = ".stelvix-";
constexpr char sitePrefix[] = ".stelvix-site-";
constexpr char temporarySuffix[] = ".tmp";
constexpr int randomDigits = 16;
static_assert(sizeof sitePrefix - 1 + randomDigits + sizeof temporarySuffix <= temporaryCapacity);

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

// The random bytes of the names to come, drawn from the system a pool at a
// time: a run's own files take one draw, a site's a draw every 32 names.
// 256 bytes is as much as one call gives whole.
constexpr int nameBytes = randomDigits / 2;
constexpr int poolNames = 32;
struct RandomPool {
    int used;
    unsigned char bytes[poolNames * nameBytes];
};
RandomPool pool = {poolNames, {}};

// The current folder's own handle, opened for its scan and kept for its
// sync at the commit; -1 while there is none.
int currentFolder = -1;

// The one maker of the temporaries' names.
bool makeTemporaryName(char (&name)[temporaryCapacity], bool ofSite) {
    if (pool.used == poolNames) {
        if (systemCalls.randomBytes(pool.bytes, sizeof pool.bytes) != 0) {
            return false;
        }
        pool.used = 0;
    }
    const unsigned char* random = pool.bytes + pool.used * nameBytes;
    ++pool.used;
    std::uint64_t value = 0;
    for (int i = 0; i < nameBytes; ++i) {
        value = value << 8 | random[i];
    }
    const char* prefix = ofSite ? sitePrefix : runPrefix;
    std::size_t length = std::strlen(prefix);
    std::memcpy(name, prefix, length);
    formatHex(value, randomDigits, name + length);
    std::memcpy(name + length + randomDigits, temporarySuffix, sizeof temporarySuffix);
    return true;
}

// A temporary that no live run has: in a site's folder, scanned under the
// site's lock, every one of the user's is; elsewhere, as a run holds a lock
// on each of its temporaries while it lives, one that can be locked is.
bool isStale(int folder, const char* name, bool ofSite) {
    if (ofSite) {
        return true;
    }
    int fd = systemCalls.openAt(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    bool unheld = systemCalls.lockFile(fd) == 0;
    systemCalls.close(fd);
    return unheld;
}

} // namespace

void forgetRandomNames() {
    pool.used = poolNames;
}

bool newTemporaryName(char (&name)[temporaryCapacity], bool ofSite) {
    return makeTemporaryName(name, ofSite);
}

bool isTemporaryName(const char* name, bool ofSite) {
    std::size_t prefix = std::strlen(ofSite ? sitePrefix : runPrefix);
    std::size_t suffix = sizeof temporarySuffix - 1;
    if (std::strlen(name) != prefix + randomDigits + suffix ||
        std::memcmp(name, ofSite ? sitePrefix : runPrefix, prefix) != 0 ||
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

void removeIfStaleTemporary(int folder, const char* name, bool ofSite) {
    FileStatus status;
    if (isTemporaryName(name, ofSite) && systemCalls.statusAt(folder, name, &status) == 0 &&
        status.kind == FileKind::regular && status.owner == systemCalls.userId() &&
        isStale(folder, name, ofSite)) {
        systemCalls.unlinkAt(folder, name);
    }
}

void closeCurrentFolderHandle() {
    if (currentFolder >= 0) {
        systemCalls.close(currentFolder);
        currentFolder = -1;
    }
}

void removeStaleTemporaries(int folder, bool ofSite) {
    // The current folder is scanned through a handle of its own, which its
    // sync takes too.
    if (folder == currentFolderHandle && currentFolder < 0) {
        currentFolder = openFolderHandle(currentFolderHandle, ".", 0);
    }
    int scan = folder == currentFolderHandle ? currentFolder : folder;
    const char* name;
    EntryKind kind;
    while (scan >= 0 && (name = systemCalls.nextFolderEntry(scan, &kind)) != nullptr) {
        removeIfStaleTemporary(folder, name, ofSite);
    }
}

int createTemporary(int folder, bool ofSite, char (&name)[temporaryCapacity]) {
    for (int attempt = 0; attempt < temporaryTries; ++attempt) {
        if (!makeTemporaryName(name, ofSite)) {
            return -1;
        }
        int fd = systemCalls.openAt(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0 && !ofSite) {
            // Where locks cannot be had the file is only unprotected from
            // another run's clean-up, which then cannot lock it either.
            (void)systemCalls.lockFile(fd);
        }
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

unsigned temporaryBits(bool existed, const FileStatus& old, unsigned widest) {
    bool own = existed && old.kind == FileKind::regular && old.owner == systemCalls.userId();
    return (own ? old.permissions & 0777 : 0666 & ~systemCalls.creationMask()) & widest;
}

void syncFolder(int folder, const char* shownPath) {
    // The files are in place already: a folder that cannot be synced costs
    // only durability, and only a real input/output error is worth a word.
    int handle = folder != currentFolderHandle ? folder
                 : currentFolder >= 0          ? currentFolder
                                               : openFolderHandle(currentFolderHandle, ".", 0);
    if (handle >= 0 && systemCalls.sync(handle) != 0 &&
        (errno == EIO || errno == ENOSPC || isQuotaError(errno))) {
        warnOnStandardError("cannot sync the folder of ", shownPath, errno);
    }
    if (handle >= 0 && handle != folder) {
        systemCalls.close(handle);
        currentFolder = currentFolder == handle ? -1 : currentFolder;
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
