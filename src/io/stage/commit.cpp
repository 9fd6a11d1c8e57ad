// The commit of the staged files: the checks before it, the renames that
// swap each new file with its old one, and the undoing of a failed commit.
#include "io/lock/run_lock.hpp"
#include "io/path/paths.hpp"
#include "io/stage/site_undo.hpp"
#include "io/stage/staged_site.hpp"
#include "io/stage/temporary_files.hpp"
#include "io/stage/transaction.hpp"
#include "os/process.hpp"

#include <cerrno>
#include <cstring>

namespace {

// The file's failure, on its buffer; a site's file's is the site's first
// failure too. The folder's refusal is named as such for the
// run's own files; the site names the file it met, as its other failures
// do.
void failStagedFile(Transaction& transaction, int number, int code, bool byFolder) {
    StagedEntry& entry = transaction.files[number];
    bool ofSite = entry.folder >= 0 && transaction.folders[entry.folder].ofSite;
    if (ofSite) {
        noteSiteFailure(transaction.site, stagedName(transaction, number), code);
    }
    entry.folderRefused = byFolder && !ofSite && isFolderRefusal(code);
    failTextFile(*entry.file, code);
}

int renameAt(int folder, const char* from, const char* to, RenameMode mode) {
    return systemCalls.renameAt(folder, from, folder, to, mode);
}

// The same, as a plain rename where the system has no other.
int renameOrReplace(int folder, const char* from, const char* to, RenameMode mode) {
    int result = renameAt(folder, from, to, mode);
    return result != 0 && errno == ENOSYS ? renameAt(folder, from, to, RenameMode::replace) : result;
}

// A kept file of a site's undo set back in place (--undo): first to a
// temporary of its own, so that no kill leaves its kept name holding
// another file, then swapped with the file in place, which the temporary
// then holds until it is removed after the commit.
bool restoreEntry(Transaction& transaction, int number) {
    StagedEntry& entry = transaction.files[number];
    int folder = transaction.folders[entry.folder].handle;
    const char* name = stagedName(transaction, number);
    char kept[temporaryCapacity];
    keptFileName(kept, transaction.site.heldLetter, entry.kept);
    if (renameOrReplace(folder, kept, entry.temporaryName, RenameMode::absent) != 0) {
        failStagedFile(transaction, number, errno, false);
        return false;
    }
    RenameMode mode = entry.existed ? RenameMode::exchange : RenameMode::absent;
    int result = renameAt(folder, entry.temporaryName, name, mode);
    if (result != 0 && mode == RenameMode::exchange && errno == ENOENT) {
        mode = RenameMode::absent;
        result = renameAt(folder, entry.temporaryName, name, mode);
    }
    if (result != 0) {
        int code = errno;
        renameOrReplace(folder, entry.temporaryName, kept, RenameMode::absent);
        failStagedFile(transaction, number, code, false);
        return false;
    }
    entry.renamed = true;
    entry.renameMode = mode;
    entry.temporaryLive = mode == RenameMode::exchange ? 1 : 0;
    return true;
}

// A file the undone run added, taken away to a temporary that is removed
// after the commit (--undo).
bool removeEntry(Transaction& transaction, int number) {
    StagedEntry& entry = transaction.files[number];
    int folder = transaction.folders[entry.folder].handle;
    entry.temporaryLive = 1;
    if (renameOrReplace(folder, stagedName(transaction, number), entry.temporaryName, RenameMode::absent) !=
        0) {
        entry.temporaryLive = 0;
        failStagedFile(transaction, number, errno, false);
        return false;
    }
    entry.renamed = true;
    entry.renameMode = RenameMode::absent;
    return true;
}

// Puts back what restoreEntry or removeEntry did.
void undoSiteChange(Transaction& transaction, int number) {
    StagedEntry& entry = transaction.files[number];
    int folder = transaction.folders[entry.folder].handle;
    const char* name = stagedName(transaction, number);
    if (entry.change == SiteChange::remove) {
        entry.renamed = renameOrReplace(folder, entry.temporaryName, name, RenameMode::absent) != 0;
        entry.temporaryLive = entry.renamed ? 1 : 0;
        return;
    }
    int result = entry.renameMode == RenameMode::exchange
                     ? renameAt(folder, entry.temporaryName, name, RenameMode::exchange)
                     : renameOrReplace(folder, name, entry.temporaryName, RenameMode::absent);
    entry.renamed = result != 0;
    char kept[temporaryCapacity];
    keptFileName(kept, transaction.site.heldLetter, entry.kept);
    if (result == 0 && renameOrReplace(folder, entry.temporaryName, kept, RenameMode::absent) == 0) {
        entry.temporaryLive = 0;
    }
}

// Swaps the new file with the old one, or puts it where none is, so that a
// file that appears meanwhile is never replaced unseen and every rename can
// be undone. Where the system cannot, a plain rename replaces the target.
bool renameOver(Transaction& transaction, int number, bool& swapping) {
    StagedEntry& entry = transaction.files[number];
    if (entry.change != SiteChange::write) {
        return entry.change == SiteChange::restore ? restoreEntry(transaction, number)
                                                   : removeEntry(transaction, number);
    }
    int folder = transaction.folders[entry.folder].handle;
    const char* name = stagedName(transaction, number);
    RenameMode mode = !swapping       ? RenameMode::replace
                      : entry.existed ? RenameMode::exchange
                                      : RenameMode::absent;
    int result = renameAt(folder, entry.temporaryName, name, mode);
    if (result != 0 && mode == RenameMode::exchange && errno == ENOENT) {
        mode = RenameMode::absent; // the old file went away meanwhile
        result = renameAt(folder, entry.temporaryName, name, mode);
    }
    if (result != 0 && errno == ENOSYS) {
        swapping = false;
        mode = RenameMode::replace;
        result = renameAt(folder, entry.temporaryName, name, mode);
    }
    if (result != 0) {
        failStagedFile(transaction, number, errno, false);
        return false;
    }
    entry.renamed = true;
    entry.renameMode = mode;
    // After a swap the temporary's name holds the old file, removed once
    // every file is in place.
    entry.temporaryLive = mode == RenameMode::exchange ? 1 : 0;
    return true;
}

// Puts back what a failed commit had put in place, in the reverse of the
// renames' order: the old files return and the new ones go back to their
// temporaries, removed with the rest.
void undoRenames(Transaction& transaction) {
    for (int tier = stagedTiers - 1; tier >= 0; --tier) {
        for (int i = transaction.count - 1; i >= 0; --i) {
            StagedEntry& entry = transaction.files[i];
            if (entry.tier != tier || !entry.renamed || entry.renameMode == RenameMode::replace) {
                continue;
            }
            if (entry.change != SiteChange::write) {
                undoSiteChange(transaction, i);
                continue;
            }
            int folder = transaction.folders[entry.folder].handle;
            const char* name = stagedName(transaction, i);
            int result = entry.renameMode == RenameMode::exchange
                             ? renameAt(folder, entry.temporaryName, name, RenameMode::exchange)
                             : renameAt(folder, name, entry.temporaryName, RenameMode::absent);
            entry.temporaryLive = result == 0 ? 1 : 0;
            entry.renamed = result != 0;
        }
    }
}

// Each folder that had a file renamed into it, once: a run's folder named
// by its first such file, a site's folder by itself.
void syncFolders(const Transaction& transaction) {
    bool synced[maxStagedFolders] = {};
    for (int i = 0; i < transaction.count; ++i) {
        const StagedEntry& entry = transaction.files[i];
        if (entry.inPlace || synced[entry.folder]) {
            continue;
        }
        synced[entry.folder] = true;
        const StagedFolder& folder = transaction.folders[entry.folder];
        std::size_t length = std::strlen(folder.path);
        char shown[pathCapacity];
        if (!joinPath(shown, folder.path, folder.ofSite ? length - 1 : length,
                      folder.ofSite ? "" : stagedName(transaction, i))) {
            std::memcpy(shown, ".", 2);
        }
        syncFolder(folder.handle, shown);
    }
}

// The temporary's name as the messages show it, after its folder's path.
Text shownTemporary(const Transaction& transaction, const StagedEntry& entry) {
    Text shown;
    clearText(shown);
    const char* folder = transaction.folders[entry.folder].path;
    appendBytes(shown, folder, static_cast<int>(std::strlen(folder)));
    appendLiteral(shown, entry.temporaryName);
    return shown;
}

// The site's old files that could not be removed, in one line: the first,
// and how many more.
void warnOldSiteFilesLeft(const Transaction& transaction, int first, int more, int code) {
    Text leftAs = shownTemporary(transaction, transaction.files[first]);
    if (more > 0) {
        appendLiteral(leftAs, " (and ");
        appendNumber(leftAs, more, 0);
        // Through textOf, so the words stay whole in the binary's strings.
        appendText(leftAs, textOf(more == 1 ? " more old file)" : " more old files)"));
    }
    warnOldFileLeft(stagedFilePath(transaction, first), leftAs, code);
}

// The first file whose rename cannot be made (its folder not writable,
// another user's target in a sticky folder), or -1, its failure on its file;
// each folder is asked once.
int firstUnreplaceable(Transaction& transaction) {
    bool asked[maxStagedFolders] = {};
    for (int i = 0; i < transaction.count; ++i) {
        StagedEntry& entry = transaction.files[i];
        if (entry.inPlace) {
            continue;
        }
        if (entry.folder < 0) {
            // Never begun: it cannot be committed.
            int code = entry.file->failure;
            failStagedFile(transaction, i, code != 0 ? code : EBADF, false);
            return i;
        }
        const StagedFolder& folder = transaction.folders[entry.folder];
        int code = 0;
        if (!asked[entry.folder]) {
            asked[entry.folder] = true;
            code = systemCalls.folderWritable(folder.path[0] != '\0' ? folder.path : ".") != 0 ? errno : 0;
        }
        constexpr unsigned stickyBit = 01000;
        if (code == 0 && (folder.status.permissions & stickyBit) != 0) {
            code = foreignTargetFailure(folder.handle, stagedName(transaction, i));
        }
        if (code != 0) {
            failStagedFile(transaction, i, code, true);
            return i;
        }
    }
    return -1;
}

// Closes the handles that kept the temporaries locked, each close checked
// as a file's close is: the first file whose close failed (its failure on
// its file), or -1.
int closeHeldHandles(Transaction& transaction) {
    int failed = -1;
    for (int i = 0; i < transaction.count; ++i) {
        StagedEntry& entry = transaction.files[i];
        if (entry.heldHandle < 0) {
            continue;
        }
        int result = systemCalls.close(entry.heldHandle);
        entry.heldHandle = -1;
        if (result != 0 && failed < 0) {
            failStagedFile(transaction, i, errno, false);
            failed = i;
        }
    }
    return failed;
}

// Renames every file into place, tier by tier, then syncs their folders.
// Returns -1, or the file whose rename (or close) failed, its failure on its
// file, after every rename made before it was undone (where the system
// swaps files; elsewhere the files renamed before it stay new). The
// temporaries stay locked while they are temporaries: their handles are
// closed once the renames are made, and a close that fails then puts every
// file back; where renames cannot be undone, they are closed right before,
// so that a failed close still changes no file.
int renameIntoPlace(Transaction& transaction) {
    int failed = renamesSwap ? -1 : closeHeldHandles(transaction);
    if (failed >= 0) {
        return failed;
    }
    bool swapping = renamesSwap;
    for (int tier = 0; tier < stagedTiers; ++tier) {
        for (int i = 0; i < transaction.count; ++i) {
            const StagedEntry& entry = transaction.files[i];
            if (entry.tier == tier && !entry.inPlace && !renameOver(transaction, i, swapping)) {
                undoRenames(transaction);
                return i;
            }
        }
    }
    failed = closeHeldHandles(transaction);
    if (failed >= 0) {
        undoRenames(transaction);
        return failed;
    }
    syncFolders(transaction);
    return -1;
}

// After the commit: removes the old files the swaps left under the
// temporaries' names, naming on standard error each of the run's own that
// cannot be removed, and of a site's the first, with how many more.
void removeOldFiles(Transaction& transaction) {
    int siteFirst = -1;
    int siteMore = 0;
    int siteCode = 0;
    for (int i = 0; i < transaction.count; ++i) {
        StagedEntry& entry = transaction.files[i];
        if (entry.temporaryLive == 0) {
            continue;
        }
        const StagedFolder& folder = transaction.folders[entry.folder];
        if (systemCalls.unlinkAt(folder.handle, entry.temporaryName) != 0) {
            int code = errno;
            if (!folder.ofSite) {
                warnOldFileLeft(stagedFilePath(transaction, i), shownTemporary(transaction, entry), code);
            } else if (siteFirst < 0) {
                siteFirst = i;
                siteCode = code;
            } else {
                ++siteMore;
            }
        }
        entry.temporaryLive = 0;
    }
    if (siteFirst >= 0) {
        warnOldSiteFilesLeft(transaction, siteFirst, siteMore, siteCode);
    }
}

} // namespace

int commitStagedFiles(Transaction& transaction) {
    holdTerminationSignals(true);
    // Right before the renames, with the signals held: a lock lost stops
    // the run with no file changed.
    if (lostRunLock() != nullptr) {
        holdTerminationSignals(false);
        return lostLockCommit;
    }
    int failed = firstUnreplaceable(transaction);
    if (failed < 0) {
        failed = renameIntoPlace(transaction);
    }
    if (failed < 0) {
        keepSiteUndoSet(transaction);
        removeOldFiles(transaction);
    }
    abandonStagedFiles();
    holdTerminationSignals(false);
    return failed;
}

int checkStagedFiles(Transaction& transaction) {
    if (lostRunLock() != nullptr) {
        return lostLockCommit;
    }
    int failed = firstUnreplaceable(transaction);
    if (failed < 0) {
        failed = closeHeldHandles(transaction);
    }
    abandonStagedFiles();
    return failed;
}
