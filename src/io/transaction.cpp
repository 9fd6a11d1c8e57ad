// The run as one transaction over every file it writes.
#include "io/transaction.hpp"

#include "io/commit.hpp"
#include "io/run_lock.hpp"
#include "io/safe_path.hpp"
#include "io/temporary_files.hpp"
#include "os/process.hpp"
#include "os/system.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// The staged files' buffers, kept apart from the transaction's record so
// that a new run does not clear them.
TextFile stagedTexts[maxRunFiles + 1];

// The transaction in force, for the end of the process and the signal
// handler, which can reach nothing else.
Transaction* inForce = nullptr;

void closeHandle(int& handle) {
    if (handle >= 0) {
        systemCalls.close(handle);
        handle = -1;
    }
}

// The new file gets the old one's permission bits when the old one is the
// run's user's own, else a new file's (0666 less the umask); setuid, setgid
// and sticky bits are never carried over; never wider than widest. It is
// made 0600 and given them only then, so no one can open it in between.
void openTemporary(Transaction& transaction, int number, const FileStatus& old, unsigned widest) {
    StagedFile& run = transaction.files[number];
    if (!transaction.checking && earlierInFolder(transaction.files, number) < 0) {
        removeStaleTemporaries(run.folder);
    }
    TextFile& file = *run.file;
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
    unsigned bits = (own ? old.permissions & 0777 : 0666 & ~systemCalls.creationMask()) & widest;
    run.bits = bits;
    if (systemCalls.changeMode(file.handle, bits) != 0) {
        failTextFile(file, errno);
    }
}

// A device or a FIFO is written in place: opened without following a link
// and without waiting (a FIFO with no reader fails at once instead of
// holding the run and its lock), and only if it is still what the walk
// saw. A check run writes nothing there.
void openInPlace(const Transaction& transaction, StagedFile& run, const WalkedPath& walked) {
    TextFile& file = *run.file;
    if (transaction.checking) {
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

void resetStagedFile(StagedFile& run, TextFile& file, const Text& path, bool durable) {
    run.file = &file;
    resetTextFile(file);
    run.inPlace = false;
    run.durable = durable;
    run.finished = false;
    run.existed = false;
    run.bits = 0;
    run.temporaryLive = 0;
    run.folderRefused = false;
    run.renamed = false;
    run.folder = -1;
    run.folderStatus = {};
    run.lockHandle = -1;
    run.temporaryName[0] = '\0';
    run.configuredPath = path;
}

// After the commit the swaps have left the old files under the
// temporaries' names; each is removed, and one that cannot be is named.
void removeOldFiles(Transaction& transaction) {
    for (int i = 0; i < transaction.count; ++i) {
        StagedFile& run = transaction.files[i];
        if (run.temporaryLive == 0) {
            continue;
        }
        if (systemCalls.unlinkAt(run.folder, run.temporaryName) != 0) {
            int code = errno;
            Text leftAs;
            clearText(leftAs);
            appendBytes(leftAs, run.targetPath, static_cast<int>(folderLength(run.targetPath)));
            appendLiteral(leftAs, run.temporaryName);
            warnOldFileLeft(run.configuredPath, leftAs, code);
        }
        run.temporaryLive = 0;
    }
}

} // namespace

void startTransaction(Transaction& transaction, bool checking) {
    transaction.count = 0;
    transaction.checking = checking;
    transaction.site.begun = false;
    transaction.site.count = 0;
    inForce = &transaction;
}

namespace {

// Why a private file may not be staged over what the walk found, or 0.
int privateTargetFailure(const WalkedPath& walked) {
    if (!walked.exists || walked.status.kind == FileKind::folder) {
        return 0;
    }
    if (walked.status.kind != FileKind::regular) {
        return notRegularFailure;
    }
    if (trustedOwner(walked.status.owner)) {
        return 0;
    }
    return isSharedFolder(walked.folderStatus) ? foreignFileFailure : foreignOwnerFailure;
}

// Stages the file; a private one with at most the bits widest.
int beginFile(Transaction& transaction, const Text& path, bool durable, bool privately, unsigned widest) {
    // The run begins a fixed handful of files; one more than the table
    // holds gets the spare slot, failed, and is never committed.
    bool full = transaction.count == maxRunFiles;
    int number = full ? maxRunFiles : transaction.count++;
    StagedFile& run = transaction.files[number];
    resetStagedFile(run, stagedTexts[number], path, durable);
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
    if (code == 0 && privately) {
        code = privateTargetFailure(walked);
    }
    if (code != 0) {
        closeWalkedPath(walked);
        run.folderRefused = isFolderRefusal(code);
        failTextFile(*run.file, code);
        return number;
    }
    run.folder = walked.folder;
    run.folderStatus = walked.folderStatus;
    std::memcpy(run.targetName, walked.name, sizeof run.targetName);
    run.existed = walked.exists;
    if (walked.exists && walked.status.kind == FileKind::folder) {
        failTextFile(*run.file, EISDIR);
    } else if (walked.exists && walked.status.kind != FileKind::regular) {
        run.inPlace = true;
        openInPlace(transaction, run, walked);
    } else {
        openTemporary(transaction, number, walked.status, widest);
    }
    return number;
}

} // namespace

int beginStagedFile(Transaction& transaction, const Text& path, bool durable) {
    return beginFile(transaction, path, durable, false, 0777);
}

int beginPrivateStagedFile(Transaction& transaction, const Text& path, bool durable, int like) {
    constexpr unsigned ownerOnly = 0600;
    unsigned widest = like >= 0 && like < transaction.count ? transaction.files[like].bits : ownerOnly;
    return beginFile(transaction, path, durable, true, widest);
}

int stagedFileNumber(const Transaction& transaction, const Text& path) {
    for (int i = 0; i < transaction.count; ++i) {
        if (textEquals(transaction.files[i].configuredPath, path)) {
            return i;
        }
    }
    return -1;
}

TextFile& stagedFile(Transaction& transaction, int number) {
    return *transaction.files[number].file;
}

const Text& stagedFilePath(const Transaction& transaction, int number) {
    return number == siteFileNumber ? transaction.site.failedPath : transaction.files[number].configuredPath;
}

bool stagedFileFolderRefused(const Transaction& transaction, int number, char (&folder)[pathCapacity]) {
    if (number == siteFileNumber) {
        return false;
    }
    const StagedFile& run = transaction.files[number];
    if (!run.folderRefused) {
        return false;
    }
    absoluteFolderOf(run.targetPath, folder);
    return true;
}

bool finishStagedFile(Transaction& transaction, int number) {
    StagedFile& run = transaction.files[number];
    TextFile& file = *run.file;
    if (file.mode == FileMode::closed) {
        return false; // nothing was created
    }
    flushTextFile(file);
    bool synced = run.durable || transaction.checking;
    if (synced && !run.inPlace && file.failure == 0 && systemCalls.sync(file.handle) != 0) {
        failTextFile(file, errno);
    }
    closeTextFile(file);
    run.finished = file.failure == 0;
    return run.finished;
}

int commitStagedFiles(Transaction& transaction) {
    holdTerminationSignals(true);
    // Right before the renames, with the signals held: a lock lost stops
    // the run with no file changed.
    if (const char* lost = lostRunLock()) {
        holdTerminationSignals(false);
        stopForLostLock(lost);
    }
    int failed = firstUnreplaceable(transaction.files, transaction.count);
    if (failed < 0 && !siteReplaceable(transaction.site)) {
        failed = siteFileNumber;
    }
    if (failed < 0) {
        failed = renameIntoPlace(transaction.files, transaction.count, transaction.site);
    }
    if (failed < 0) {
        removeOldFiles(transaction);
        removeOldSiteFiles(transaction.site);
    }
    abandonStagedFiles();
    holdTerminationSignals(false);
    return failed;
}

int checkStagedFiles(Transaction& transaction) {
    if (const char* lost = lostRunLock()) {
        stopForLostLock(lost);
    }
    int failed = firstUnreplaceable(transaction.files, transaction.count);
    if (failed < 0 && !siteReplaceable(transaction.site)) {
        failed = siteFileNumber;
    }
    abandonStagedFiles();
    return failed;
}

void abandonStagedFiles() {
    if (inForce == nullptr) {
        return;
    }
    Transaction& transaction = *inForce;
    for (int i = 0; i < transaction.count; ++i) {
        StagedFile& run = transaction.files[i];
        TextFile& file = *run.file;
        if (file.mode != FileMode::closed) {
            if (file.handle >= 0) {
                systemCalls.close(file.handle);
            }
            forgetHandle(file);
        }
        if (run.temporaryLive != 0) {
            systemCalls.unlinkAt(run.folder, run.temporaryName);
            run.temporaryLive = 0;
        }
        closeHandle(run.lockHandle);
        closeHandle(run.folder);
    }
    transaction.count = 0;
    abandonStagedSite(transaction.site);
}

void removeTemporariesNow() {
    if (inForce == nullptr) {
        return;
    }
    for (const StagedFile& run : inForce->files) {
        if (run.temporaryLive != 0) {
            systemCalls.unlinkAt(run.folder, run.temporaryName);
        }
    }
    removeSiteTemporariesNow(inForce->site);
}
