// The run as one transaction over every file it writes.
#include "io/transaction.hpp"

#include "io/program.hpp"
#include "io/temporary_files.hpp"
#include "os/system.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

struct RunFile {
    TextFile file;
    bool inPlace;
    bool durable;
    bool finished;
    // Set before the temporary is created and cleared once it is renamed
    // or removed, so a signal handler knows what to remove.
    volatile std::sig_atomic_t temporaryLive;
    // The failure was the folder's: no entry could be made or replaced in it.
    bool folderRefused;
    Text configuredPath;
    char targetPath[pathCapacity];
    char temporaryPath[pathCapacity];
};

RunFile runFiles[maxRunFiles + 1];
int runFileCount = 0;
// A check run syncs every file, as a run syncs the durable ones.
bool rehearsing = false;

// The errors that mean the folder, not the file, refused the run.
bool isFolderRefusal(int code) {
    return code == EACCES || code == EPERM || code == EROFS;
}

// A temporary name that another user planted is passed over for the next
// number, this many times at most.
constexpr int temporaryTries = 16;

bool sameFolder(const RunFile& a, const RunFile& b) {
    std::size_t length = folderLength(a.targetPath);
    return !b.inPlace && length == folderLength(b.targetPath) &&
           std::memcmp(a.targetPath, b.targetPath, length) == 0;
}

// The first earlier file of the run in the same folder as this one, or -1.
int earlierInFolder(int number) {
    for (int earlier = 0; earlier < number; ++earlier) {
        if (sameFolder(runFiles[number], runFiles[earlier])) {
            return earlier;
        }
    }
    return -1;
}

bool folderSeenBefore(int number) {
    return earlierInFolder(number) >= 0;
}

// Creates the temporary under the first free name; O_EXCL keeps us off
// anything that is there or appears under the name meanwhile.
void createTemporary(RunFile& run, int number) {
    TextFile& file = run.file;
    for (int attempt = 0; attempt < temporaryTries; ++attempt) {
        if (!makeTemporaryPath(run.temporaryPath, run.targetPath, number + attempt * maxRunFiles)) {
            failTextFile(file, ENAMETOOLONG);
            return;
        }
        run.temporaryLive = 1;
        file.handle = systemCalls.open(run.temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (file.handle >= 0) {
            file.mode = FileMode::writing;
            return;
        }
        run.temporaryLive = 0;
        if (errno != EEXIST) {
            break;
        }
    }
    run.folderRefused = isFolderRefusal(errno);
    failTextFile(file, errno);
}

// The new file keeps the old one's permission bits when the old one is the
// run's user's own; setuid, setgid and sticky bits are never carried over.
// Any other target gets the mode of a new file (0666 less the umask).
void openTemporary(RunFile& run, int number, bool exists, const FileStatus& old) {
    if (!folderSeenBefore(number)) {
        removeStaleTemporaries(run.targetPath);
    }
    createTemporary(run, number);
    TextFile& file = run.file;
    if (file.mode != FileMode::writing) {
        return;
    }
    if (exists && old.owner == systemCalls.userId() &&
        systemCalls.changeMode(file.handle, old.permissions & 0777) != 0) {
        failTextFile(file, errno);
    }
}

// A device or a FIFO is written in place. It is opened without waiting (a
// FIFO with no reader fails at once instead of holding the run and its
// lock), then written as any file is.
void openInPlace(RunFile& run) {
    TextFile& file = run.file;
    openTextHandle(file, run.targetPath, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
    if (file.mode == FileMode::writing && systemCalls.makeBlocking(file.handle) != 0) {
        failTextFile(file, errno);
    }
}

// The first file whose rename cannot be made, or -1. Each folder is asked
// once, however many of the run's files it holds.
int firstUnreplaceable() {
    bool sticky[maxRunFiles] = {};
    for (int i = 0; i < runFileCount; ++i) {
        RunFile& run = runFiles[i];
        if (run.inPlace) {
            continue;
        }
        int earlier = earlierInFolder(i);
        int code = 0;
        if (earlier < 0) {
            code = folderReplaceFailure(run.targetPath, sticky[i]);
        } else {
            sticky[i] = sticky[earlier];
        }
        if (code == 0 && sticky[i]) {
            code = foreignTargetFailure(run.targetPath);
        }
        if (code != 0) {
            run.folderRefused = earlier < 0 && isFolderRefusal(code);
            failTextFile(run.file, code);
            return i;
        }
    }
    return -1;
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
    // The run begins a fixed handful of files; one more than the table
    // holds gets the spare slot, failed, and is never committed.
    bool full = runFileCount == maxRunFiles;
    int number = full ? maxRunFiles : runFileCount++;
    RunFile& run = runFiles[number];
    resetTextFile(run.file);
    run.inPlace = false;
    run.durable = durable;
    run.finished = false;
    run.temporaryLive = 0;
    run.folderRefused = false;
    run.temporaryPath[0] = '\0';
    run.configuredPath = path;
    if (full) {
        failTextFile(run.file, EMFILE);
        return number;
    }
    // An empty path names no file, as opening "" finds none.
    if (path.length == 0) {
        failTextFile(run.file, ENOENT);
        return number;
    }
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
        openInPlace(run);
    } else {
        openTemporary(run, number, exists, status);
    }
    return number;
}

TextFile& runFile(int number) {
    return runFiles[number].file;
}

const Text& runFilePath(int number) {
    return runFiles[number].configuredPath;
}

bool runFileFolderRefused(int number, char (&folder)[pathCapacity]) {
    const RunFile& run = runFiles[number];
    if (!run.folderRefused) {
        return false;
    }
    absoluteFolderOf(run.targetPath, folder);
    return true;
}

bool finishRunFile(int number) {
    RunFile& run = runFiles[number];
    TextFile& file = run.file;
    if (file.mode == FileMode::closed) {
        return false; // nothing was created
    }
    flushTextFile(file);
    bool synced = run.durable || rehearsing;
    if (synced && !run.inPlace && file.firstFailure == 0 && systemCalls.sync(file.handle) != 0) {
        failTextFile(file, errno);
    }
    closeTextFile(file);
    run.finished = file.firstFailure == 0;
    return run.finished;
}

int commitRunFiles() {
    holdTerminationSignals(true);
    int failed = firstUnreplaceable();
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

void rehearseRunFiles(bool rehearse) {
    rehearsing = rehearse;
}

int checkRunFiles() {
    int failed = firstUnreplaceable();
    abandonRunFiles();
    return failed;
}

void abandonRunFiles() {
    for (int i = 0; i < runFileCount; ++i) {
        RunFile& run = runFiles[i];
        if (run.file.mode != FileMode::closed) {
            systemCalls.close(run.file.handle);
            forgetHandle(run.file);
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
