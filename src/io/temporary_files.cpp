// The run's temporary files: their names, the removal of those a killed
// run left, and whether a target can be replaced.
#include "io/temporary_files.hpp"

#include "io/program.hpp"
#include "os/system.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Temporary files are named ".stelvix-<process>-<file>.tmp": short, so
// they fit beside a target name of any length, and they carry the process
// number, so a later run can tell a dead run's leftovers from a live one's.
constexpr char temporaryPrefix[] = ".stelvix-";
constexpr char temporarySuffix[] = ".tmp";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The process number in a temporary file's name, or -1 for any other name.
long temporaryOwner(const char* name) {
    std::size_t prefix = sizeof temporaryPrefix - 1;
    std::size_t suffix = sizeof temporarySuffix - 1;
    std::size_t length = std::strlen(name);
    if (length <= prefix + suffix || std::memcmp(name, temporaryPrefix, prefix) != 0 ||
        std::memcmp(name + length - suffix, temporarySuffix, suffix) != 0) {
        return -1;
    }
    long owner = 0;
    const char* at = name + prefix;
    for (; isDigit(*at); ++at) {
        owner = owner * 10 + (*at - '0');
        if (owner > 1000000000L) {
            return -1;
        }
    }
    if (at == name + prefix || *at++ != '-' || !isDigit(*at)) {
        return -1;
    }
    while (isDigit(*at)) {
        ++at;
    }
    return at == name + length - suffix ? owner : -1;
}

// Whether the entry at path (not followed) is the run's user's own.
bool ownedByRun(const char* path) {
    FileStatus status;
    return systemCalls.linkStatus(path, &status) == 0 && status.owner == systemCalls.userId();
}

bool isQuotaError(int code) {
#ifdef EDQUOT
    return code == EDQUOT;
#else
    (void)code; // Windows has no quota error of its own
    return false;
#endif
}

} // namespace

void syncFolderOf(const char* path) {
    char folder[pathCapacity];
    folderOf(path, folder);
    int fd = systemCalls.open(folder, O_RDONLY | O_DIRECTORY, 0);
    // The files are in place already: a folder that cannot be opened or
    // synced costs only durability, and only a real input/output error is
    // worth a word.
    if (fd < 0) {
        return;
    }
    if (systemCalls.sync(fd) != 0 && (errno == EIO || errno == ENOSPC || isQuotaError(errno))) {
        warnOnStandardError("cannot sync the folder of ", path, errno);
    }
    systemCalls.close(fd);
}

void removeStaleTemporaries(const char* target) {
    char folder[pathCapacity];
    folderOf(target, folder);
    std::size_t keep = folderLength(target);
    int fd = systemCalls.open(folder, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) {
        return;
    }
    const char* name;
    while ((name = systemCalls.nextFolderEntry(fd)) != nullptr) {
        long owner = temporaryOwner(name);
        char path[pathCapacity];
        // The name goes after the target's own folder part, so the path
        // means the same folder on every system ("C:name").
        if (owner > 0 && owner != systemCalls.processId() && !systemCalls.processExists(owner) &&
            joinPath(path, target, keep, name) && ownedByRun(path)) {
            systemCalls.unlink(path);
        }
    }
    systemCalls.close(fd);
}

bool makeTemporaryPath(char (&path)[pathCapacity], const char* target, int number) {
    Text name = textOf(temporaryPrefix);
    appendNumber(name, systemCalls.processId(), 0);
    appendChar(name, '-');
    appendNumber(name, number, 0);
    appendLiteral(name, temporarySuffix);
    char suffix[pathCapacity];
    toPath(name, suffix);
    std::size_t keep = folderLength(target);
    return joinPath(path, target, keep, suffix);
}

int folderReplaceFailure(const char* target, bool& sticky) {
    char folder[pathCapacity];
    folderOf(target, folder);
    sticky = false;
    if (systemCalls.folderWritable(folder) != 0) {
        return errno;
    }
    FileStatus status;
    constexpr unsigned stickyBit = 01000;
    sticky = systemCalls.pathStatus(folder, &status) == 0 && (status.permissions & stickyBit) != 0;
    return 0;
}

int foreignTargetFailure(const char* target) {
    FileStatus old;
    bool foreign = systemCalls.linkStatus(target, &old) == 0 && old.owner != systemCalls.userId();
    return foreign ? foreignFileFailure : 0;
}
