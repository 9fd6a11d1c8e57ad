// The run as one transaction over every file it writes.
#include "io/transaction.hpp"

#include "io/safe_path.hpp"
#include "io/staged_file.hpp"
#include "io/temporary_files.hpp"
#include "os/process.hpp"
#include "os/system.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

StagedFile stagedFiles[maxRunFiles + 1];
int stagedCount = 0;
// A check run syncs every file, as a run syncs the durable ones, and
// neither removes another's leftovers nor writes a device.
bool checking = false;

void closeHandle(int& handle) {
    if (handle >= 0) {
        systemCalls.close(handle);
        handle = -1;
    }
}

// The new file gets the old one's permission bits when the old one is the
// run's user's own, else a new file's (0666 less the umask); setuid, setgid
// and sticky bits are never carried over. It is made 0600 and given them
// only then, so no one can open it in between.
void openTemporary(StagedFile& run, int number, const FileStatus& old) {
    if (!checking && earlierInFolder(stagedFiles, number) < 0) {
        removeStaleTemporaries(run.folder);
    }
    TextFile& file = run.file;
    run.temporaryLive = 1;
    file.handle = createTemporary(run.folder, run.temporaryName, run.lockHandle);
    if (file.handle < 0) {
        run.temporaryLive = 0;
        run.folderRefused = isFolderRefusal(errno);
        failTextFile(file, errno);
        return;
    }
    file.mode = FileMode::writing;
    bool own = run.existed && old.owner == systemCalls.userId();
    unsigned bits = own ? old.permissions & 0777 : 0666 & ~systemCalls.creationMask();
    if (systemCalls.changeMode(file.handle, bits) != 0) {
        failTextFile(file, errno);
    }
}

// A device or a FIFO is written in place: opened without following a link
// and without waiting (a FIFO with no reader fails at once instead of
// holding the run and its lock), and only if it is still what the walk
// saw. A check run writes nothing there.
void openInPlace(StagedFile& run, const WalkedPath& walked) {
    TextFile& file = run.file;
    if (checking) {
        file.mode = FileMode::writing;
        file.discard = true;
        return;
    }
    int fd = -1;
    int code = openWalked(walked, O_WRONLY, fd);
    if (code != 0) {
        failTextFile(file, code);
        return;
    }
    file.handle = fd;
    file.mode = FileMode::writing;
}

void resetStagedFile(StagedFile& run, const Text& path, bool durable) {
    resetTextFile(run.file);
    run.inPlace = false;
    run.durable = durable;
    run.finished = false;
    run.existed = false;
    run.temporaryLive = 0;
    run.folderRefused = false;
    run.renamed = false;
    run.folder = -1;
    run.folderStatus = {};
    run.lockHandle = -1;
    run.temporaryName[0] = '\0';
    run.configuredPath = path;
}

} // namespace

int beginStagedFile(const Text& path, bool durable) {
    // The run begins a fixed handful of files; one more than the table
    // holds gets the spare slot, failed, and is never committed.
    bool full = stagedCount == maxRunFiles;
    int number = full ? maxRunFiles : stagedCount++;
    StagedFile& run = stagedFiles[number];
    resetStagedFile(run, path, durable);
    // An empty path names no file, as opening "" finds none.
    int code = full ? EMFILE : path.length == 0 ? ENOENT : 0;
    if (code == 0 && !toPath(path, run.targetPath)) {
        code = errno;
    }
    WalkedPath walked;
    walked.folder = -1;
    if (code == 0) {
        code = walkPath(run.targetPath, walked);
    }
    if (code == 0 && openToAll(walked.folderStatus)) {
        code = openFolderFailure;
    }
    if (code != 0) {
        closeWalkedPath(walked);
        run.folderRefused = isFolderRefusal(code);
        failTextFile(run.file, code);
        return number;
    }
    run.folder = walked.folder;
    run.folderStatus = walked.folderStatus;
    std::memcpy(run.targetName, walked.name, sizeof run.targetName);
    run.existed = walked.exists;
    if (walked.exists && walked.status.kind == FileKind::folder) {
        failTextFile(run.file, EISDIR);
    } else if (walked.exists && walked.status.kind != FileKind::regular) {
        run.inPlace = true;
        openInPlace(run, walked);
    } else {
        openTemporary(run, number, walked.status);
    }
    return number;
}

TextFile& stagedFile(int number) {
    return stagedFiles[number].file;
}

const Text& stagedFilePath(int number) {
    return stagedFiles[number].configuredPath;
}

bool stagedFileFolderRefused(int number, char (&folder)[pathCapacity]) {
    const StagedFile& run = stagedFiles[number];
    if (!run.folderRefused) {
        return false;
    }
    absoluteFolderOf(run.targetPath, folder);
    return true;
}

bool finishStagedFile(int number) {
    StagedFile& run = stagedFiles[number];
    TextFile& file = run.file;
    if (file.mode == FileMode::closed) {
        return false; // nothing was created
    }
    flushTextFile(file);
    bool synced = run.durable || checking;
    if (synced && !run.inPlace && file.firstFailure == 0 && systemCalls.sync(file.handle) != 0) {
        failTextFile(file, errno);
    }
    closeTextFile(file);
    run.finished = file.firstFailure == 0;
    return run.finished;
}

int commitStagedFiles() {
    holdTerminationSignals(true);
    int failed = firstUnreplaceable(stagedFiles, stagedCount);
    if (failed < 0) {
        failed = renameIntoPlace(stagedFiles, stagedCount);
    }
    abandonStagedFiles();
    holdTerminationSignals(false);
    return failed;
}

void setCheckRun(bool check) {
    checking = check;
}

int checkStagedFiles() {
    int failed = firstUnreplaceable(stagedFiles, stagedCount);
    abandonStagedFiles();
    return failed;
}

void abandonStagedFiles() {
    for (int i = 0; i < stagedCount; ++i) {
        StagedFile& run = stagedFiles[i];
        if (run.file.mode != FileMode::closed) {
            if (run.file.handle >= 0) {
                systemCalls.close(run.file.handle);
            }
            forgetHandle(run.file);
        }
        if (run.temporaryLive != 0) {
            systemCalls.unlinkAt(run.folder, run.temporaryName);
            run.temporaryLive = 0;
        }
        closeHandle(run.lockHandle);
        closeHandle(run.folder);
    }
    stagedCount = 0;
}

void removeTemporariesNow() {
    for (int i = 0; i < maxRunFiles; ++i) {
        if (stagedFiles[i].temporaryLive != 0) {
            systemCalls.unlinkAt(stagedFiles[i].folder, stagedFiles[i].temporaryName);
        }
    }
}
