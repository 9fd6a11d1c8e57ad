// The commit of the run's files: the checks before it, the renames that
// swap each new file with its old one, and the undoing of a failed commit.
#include "io/commit.hpp"

#include "io/paths.hpp"
#include "io/temporary_files.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Swaps the new file with the old one, or puts it where none is, so that a
// file that appears meanwhile is never replaced unseen and every rename can
// be undone. Where the system cannot, a plain rename replaces the target.
bool renameOver(StagedFile& run, bool& swapping) {
    RenameMode mode = !swapping     ? RenameMode::replace
                      : run.existed ? RenameMode::exchange
                                    : RenameMode::absent;
    int result = systemCalls.renameAt(run.folder, run.temporaryName, run.folder, run.targetName, mode);
    if (result != 0 && mode == RenameMode::exchange && errno == ENOENT) {
        mode = RenameMode::absent; // the old file went away meanwhile
        result = systemCalls.renameAt(run.folder, run.temporaryName, run.folder, run.targetName, mode);
    }
    if (result != 0 && errno == ENOSYS) {
        swapping = false;
        mode = RenameMode::replace;
        result = systemCalls.renameAt(run.folder, run.temporaryName, run.folder, run.targetName, mode);
    }
    if (result != 0) {
        failTextFile(*run.file, errno);
        return false;
    }
    run.renamed = true;
    run.renameMode = mode;
    // After a swap the temporary's name holds the old file, removed once
    // every file is in place.
    run.temporaryLive = mode == RenameMode::exchange ? 1 : 0;
    return true;
}

// Puts back what a failed commit had put in place: the old files return
// and the new ones go back to their temporaries, removed with the rest.
void undoRenames(StagedFile* files, int count) {
    for (int i = count - 1; i >= 0; --i) {
        StagedFile& run = files[i];
        if (!run.renamed || run.renameMode == RenameMode::replace) {
            continue;
        }
        bool swapped = run.renameMode == RenameMode::exchange;
        int result = swapped ? systemCalls.renameAt(run.folder, run.temporaryName, run.folder, run.targetName,
                                                    RenameMode::exchange)
                             : systemCalls.renameAt(run.folder, run.targetName, run.folder, run.temporaryName,
                                                    RenameMode::absent);
        run.temporaryLive = result == 0 ? 1 : 0;
        run.renamed = result != 0;
    }
}

void syncFolders(const StagedFile* files, int count) {
    for (int i = 0; i < count; ++i) {
        if (!files[i].inPlace && earlierInFolder(files, i) < 0) {
            syncFolder(files[i].folder, files[i].targetPath);
        }
    }
}

// Two folders are one when their identities are, or, where the system
// gives folders none (Windows), when the resolved paths' folder parts are.
bool sameFolder(const StagedFile& a, const StagedFile& b) {
    if (a.folderStatus.inode != 0 || b.folderStatus.inode != 0) {
        return a.folderStatus.device == b.folderStatus.device && a.folderStatus.inode == b.folderStatus.inode;
    }
    std::size_t length = folderLength(a.targetPath);
    return length == folderLength(b.targetPath) && std::memcmp(a.targetPath, b.targetPath, length) == 0;
}

} // namespace

bool isFolderRefusal(int code) {
    return code == EACCES || code == EPERM || code == EROFS || code == openFolderFailure;
}

int earlierInFolder(const StagedFile* files, int number) {
    const StagedFile& run = files[number];
    for (int earlier = 0; earlier < number; ++earlier) {
        const StagedFile& other = files[earlier];
        if (!other.inPlace && other.folder != -1 && sameFolder(run, other)) {
            return earlier;
        }
    }
    return -1;
}

// The first file whose rename cannot be made, or -1. Each folder is asked
// once, however many of the run's files it holds.
int firstUnreplaceable(StagedFile* files, int count) {
    for (int i = 0; i < count; ++i) {
        StagedFile& run = files[i];
        if (run.inPlace) {
            continue;
        }
        int code = 0;
        if (earlierInFolder(files, i) < 0) {
            char folder[pathCapacity];
            folderOf(run.targetPath, folder);
            code = systemCalls.folderWritable(folder) != 0 ? errno : 0;
        }
        constexpr unsigned stickyBit = 01000;
        if (code == 0 && (run.folderStatus.permissions & stickyBit) != 0) {
            code = foreignTargetFailure(run.folder, run.targetName);
        }
        if (code != 0) {
            run.folderRefused = isFolderRefusal(code);
            failTextFile(*run.file, code);
            return i;
        }
    }
    return -1;
}

int renameIntoPlace(StagedFile* files, int count, StagedSite& site) {
    bool swapping = renamesSwap;
    int failed = -1;
    for (int pass = 0; pass < 2 && failed < 0; ++pass) {
        for (int i = 0; i < count && failed < 0; ++i) {
            StagedFile& run = files[i];
            if (run.durable == (pass == 1) && !run.inPlace && !renameOver(run, swapping)) {
                failed = i;
            }
        }
        // The site between the two: after the files its pages link, before
        // the index that makes the turn the last run's.
        if (pass == 0 && failed < 0 && !renameSiteIntoPlace(site, swapping)) {
            failed = siteFileNumber;
        }
    }
    if (failed >= 0) {
        undoSiteRenames(site);
        undoRenames(files, count);
    } else {
        syncFolders(files, count);
        syncSiteFolder(site);
    }
    return failed;
}
