// The run as one transaction over every file it writes.
#include "platform/transaction.hpp"

#include "platform/program.hpp"
#include "platform/system.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// Temporary files are named ".stelvix-<process>-<file>.tmp": short, so
// they fit beside a target name of any length, and they carry the process
// number, so a later run can tell a dead run's leftovers from a live one's.
constexpr char temporaryPrefix[] = ".stelvix-";
constexpr char temporarySuffix[] = ".tmp";

struct RunFile {
    TextFile file;
    bool inPlace;
    bool durable;
    bool finished;
    // Set before the temporary is created and cleared once it is renamed
    // or removed, so a signal handler knows what to remove.
    volatile std::sig_atomic_t temporaryLive;
    Text configuredPath;
    char targetPath[pathCapacity];
    char temporaryPath[pathCapacity];
};

RunFile runFiles[maxRunFiles];
int runFileCount = 0;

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

// Removes the temporary files of processes that no longer exist from the
// target's folder, so a run killed outright leaves nothing behind for long.
void removeStaleTemporaries(const char* target) {
    char folder[pathCapacity];
    folderOf(target, folder);
    std::size_t keep = folderLength(target);
    int fd = systemCalls.open(folder, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) {
        return;
    }
    alignas(8) char entries[4096];
    long got;
    while ((got = systemCalls.folderEntries(fd, entries, sizeof entries)) > 0) {
        for (long at = 0; at < got;) {
            // struct linux_dirent64: inode (8), offset (8), record length
            // (2), type (1), then the NUL-terminated name.
            unsigned short recordLength;
            std::memcpy(&recordLength, entries + at + 16, sizeof recordLength);
            const char* name = entries + at + 19;
            long owner = temporaryOwner(name);
            char path[pathCapacity];
            // The name goes after the target's own folder part, so the
            // path means the same folder on every system ("C:name").
            if (owner > 0 && owner != systemCalls.processId() && !systemCalls.processExists(owner) &&
                joinPath(path, target, keep, name)) {
                systemCalls.unlink(path);
            }
            at += recordLength;
        }
    }
    systemCalls.close(fd);
}

bool isQuotaError(int code) {
#ifdef EDQUOT
    return code == EDQUOT;
#else
    (void)code; // Windows has no quota error of its own
    return false;
#endif
}

bool makeTemporaryPath(RunFile& run, int number) {
    Text name = textOf(temporaryPrefix);
    appendNumber(name, systemCalls.processId(), 0);
    appendChar(name, '-');
    appendNumber(name, number, 0);
    appendLiteral(name, temporarySuffix);
    char suffix[pathCapacity];
    toPath(name, suffix);
    std::size_t keep = folderLength(run.targetPath);
    return joinPath(run.temporaryPath, run.targetPath, keep, suffix);
}

bool sameFolder(const RunFile& a, const RunFile& b) {
    std::size_t length = folderLength(a.targetPath);
    return !b.inPlace && length == folderLength(b.targetPath) &&
           std::memcmp(a.targetPath, b.targetPath, length) == 0;
}

// Whether an earlier file of the run lies in the same folder as this one.
bool folderSeenBefore(int number) {
    for (int earlier = 0; earlier < number; ++earlier) {
        if (sameFolder(runFiles[number], runFiles[earlier])) {
            return true;
        }
    }
    return false;
}

void openTemporary(RunFile& run, int number, bool exists, unsigned permissions) {
    TextFile& file = run.file;
    if (!makeTemporaryPath(run, number)) {
        failTextFile(file, ENAMETOOLONG);
        return;
    }
    if (!folderSeenBefore(number)) {
        removeStaleTemporaries(run.targetPath);
    }
    run.temporaryLive = 1;
    // O_EXCL keeps us off anything that appears under this name meanwhile.
    openTextHandle(file, run.temporaryPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (file.mode != FileMode::writing) {
        run.temporaryLive = 0;
        return;
    }
    if (exists && systemCalls.changeMode(file.handle, permissions) != 0) {
        failTextFile(file, errno);
    }
}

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

// Syncs each folder once, however many of the run's files it holds.
void syncFolders() {
    for (int i = 0; i < runFileCount; ++i) {
        if (!runFiles[i].inPlace && !folderSeenBefore(i)) {
            syncFolderOf(runFiles[i].targetPath);
        }
    }
}

bool renameOver(RunFile& run) {
    if (run.inPlace) {
        return true;
    }
    if (systemCalls.rename(run.temporaryPath, run.targetPath) != 0) {
        failTextFile(run.file, errno);
        return false;
    }
    run.temporaryLive = 0;
    return true;
}

} // namespace

int beginRunFile(const Text& path, bool durable) {
    // The run begins a fixed handful of files, never more than the table holds.
    int number = runFileCount < maxRunFiles ? runFileCount++ : maxRunFiles - 1;
    RunFile& run = runFiles[number];
    resetTextFile(run.file);
    run.inPlace = false;
    run.durable = durable;
    run.finished = false;
    run.temporaryLive = 0;
    run.temporaryPath[0] = '\0';
    run.configuredPath = path;
    if (!toPath(path, run.targetPath)) {
        failTextFile(run.file, EINVAL);
        return number;
    }
    FileStatus status;
    bool exists = resolveTarget(run.targetPath, status);
    if (!exists && errno != ENOENT) {
        failTextFile(run.file, errno);
    } else if (exists && status.kind != FileKind::regular) {
        run.inPlace = true;
        openTextHandle(run.file, run.targetPath, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    } else {
        openTemporary(run, number, exists, status.permissions);
    }
    return number;
}

TextFile& runFile(int number) {
    return runFiles[number].file;
}

const Text& runFilePath(int number) {
    return runFiles[number].configuredPath;
}

bool finishRunFile(int number) {
    RunFile& run = runFiles[number];
    TextFile& file = run.file;
    if (file.mode == FileMode::closed) {
        return false; // nothing was created
    }
    flushTextFile(file);
    if (run.durable && !run.inPlace && file.firstFailure == 0 &&
        systemCalls.sync(file.handle) != 0) {
        failTextFile(file, errno);
    }
    closeFile(file);
    run.finished = file.firstFailure == 0;
    return run.finished;
}

int commitRunFiles() {
    holdTerminationSignals(true);
    int failed = -1;
    for (int pass = 0; pass < 2 && failed < 0; ++pass) {
        for (int i = 0; i < runFileCount && failed < 0; ++i) {
            if (runFiles[i].durable == (pass == 1) && !renameOver(runFiles[i])) {
                failed = i;
            }
        }
    }
    if (failed < 0) {
        syncFolders();
    }
    abandonRunFiles();
    holdTerminationSignals(false);
    return failed;
}

void abandonRunFiles() {
    for (int i = 0; i < runFileCount; ++i) {
        RunFile& run = runFiles[i];
        if (run.file.mode != FileMode::closed) {
            systemCalls.close(run.file.handle);
            startFile(run.file);
        }
        if (run.temporaryLive != 0) {
            systemCalls.unlink(run.temporaryPath);
            run.temporaryLive = 0;
        }
    }
    runFileCount = 0;
}

void removeTemporariesNow() {
    for (int i = 0; i < maxRunFiles; ++i) {
        if (runFiles[i].temporaryLive != 0) {
            systemCalls.unlink(runFiles[i].temporaryPath);
        }
    }
}
