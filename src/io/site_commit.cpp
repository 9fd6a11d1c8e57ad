// The commit of the site's files: the checks before it, the renames tier by
// tier, and the undoing of a failed commit.
#include "io/paths.hpp"
#include "io/staged_site.hpp"
#include "io/temporary_files.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Files the code under the entry's own name, so a failed commit is reported through the same site
// failure as a failed write.
void noteCommitFailure(StagedSite& site, const SiteEntry& entry, int code) {
    noteSiteFailure(site, entry.name, code);
}

// As the run's other files: a swap where the system has one, so that a
// file that appears meanwhile is never replaced unseen and the rename can
// be undone; a plain rename elsewhere.
bool renameEntry(StagedSite& site, SiteEntry& entry, bool& swapping) {
    // The caller's swapping flag picks the mode: exchange when an old file was there, absent when
    // none was, replace once swapping is off.
    RenameMode mode = !swapping       ? RenameMode::replace
                      : entry.existed ? RenameMode::exchange
                                      : RenameMode::absent;
    int result = systemCalls.renameAt(site.folder, entry.temporaryName, site.folder, entry.name, mode);
    // An exchange needs both names to exist, so ENOENT here can mean the old file went away since
    // it was staged; the new one then goes in as if none had existed.
    if (result != 0 && mode == RenameMode::exchange && errno == ENOENT) {
        mode = RenameMode::absent;
        result = systemCalls.renameAt(site.folder, entry.temporaryName, site.folder, entry.name, mode);
    }
    // The flag belongs to the caller, so after one ENOSYS the later entries go straight to a plain
    // rename.
    if (result != 0 && errno == ENOSYS) {
        swapping = false;
        mode = RenameMode::replace;
        result = systemCalls.renameAt(site.folder, entry.temporaryName, site.folder, entry.name, mode);
    }
    if (result != 0) {
        noteCommitFailure(site, entry, errno);
        return false;
    }
    entry.renamed = true;
    entry.renameMode = mode;
    // After a swap the temporary's name holds the old file, removed once
    // every file is in place.
    entry.temporaryLive = mode == RenameMode::exchange ? 1 : 0;
    return true;
}

} // namespace

// Meant to run before the first rename, while a refusal still leaves every target untouched. A
// site with nothing staged passes unless a failure was noted earlier.
bool siteReplaceable(StagedSite& site) {
    if (!site.begun || site.count == 0) {
        return site.failure == 0;
    }
    char path[pathCapacity];
    // The folder has no entry of its own, so its failure is noted under the first file.
    if (!toPath(site.configuredPath, path) || systemCalls.folderWritable(path) != 0) {
        noteCommitFailure(site, site.entries[0], errno);
        return false;
    }
    constexpr unsigned stickyBit = 01000;
    // In a sticky folder a user may not replace another user's file even though the folder is
    // writable, so each target is asked about separately. Without the bit the loop ends at once.
    for (int i = 0; i < site.count && (site.folderStatus.permissions & stickyBit) != 0; ++i) {
        int code = foreignTargetFailure(site.folder, site.entries[i].name);
        if (code != 0) {
            noteCommitFailure(site, site.entries[i], code);
            return false;
        }
    }
    return site.failure == 0;
}

// With entries of tiers 1, 0, 1 the renames run in the order 1, 0, 2 by index. The entry that
// fails is not marked renamed, so the undo passes over it.
bool renameSiteIntoPlace(StagedSite& site, bool& swapping) {
    for (int tier = 0; tier < siteTiers; ++tier) {
        for (int i = 0; i < site.count; ++i) {
            SiteEntry& entry = site.entries[i];
            if (entry.tier == tier && !renameEntry(site, entry, swapping)) {
                undoSiteRenames(site);
                return false;
            }
        }
    }
    return true;
}

void undoSiteRenames(StagedSite& site) {
    // In reverse: the indexes go back before the pages they link.
    for (int tier = siteTiers - 1; tier >= 0; --tier) {
        for (int i = site.count - 1; i >= 0; --i) {
            SiteEntry& entry = site.entries[i];
            // A plain replace has already destroyed the old file, so there is nothing to put back
            // and the new file stays.
            if (entry.tier != tier || !entry.renamed || entry.renameMode == RenameMode::replace) {
                continue;
            }
            bool swapped = entry.renameMode == RenameMode::exchange;
            // An exchange is undone by the same exchange; a file put where none was moves back to
            // its temporary name.
            int result = swapped ? systemCalls.renameAt(site.folder, entry.temporaryName, site.folder,
                                                        entry.name, RenameMode::exchange)
                                 : systemCalls.renameAt(site.folder, entry.name, site.folder,
                                                        entry.temporaryName, RenameMode::absent);
            // On success the temporary name holds the new file again, to be deleted by
            // abandonStagedSite. If undoing a swap fails, that name still holds the old file, and
            // clearing the flag keeps it from being deleted.
            entry.temporaryLive = result == 0 ? 1 : 0;
            entry.renamed = result != 0;
        }
    }
}

void syncSiteFolder(const StagedSite& site) {
    if (site.begun && site.count > 0) {
        char path[pathCapacity];
        bool named = toPath(site.configuredPath, path);
        syncFolder(site.folder, named ? path : ".");
    }
}

// Call only once every rename has succeeded: before that, the live temporaries are the new files
// themselves.
void removeOldSiteFiles(StagedSite& site) {
    if (!site.begun) {
        return;
    }
    int first = -1;
    int code = 0;
    int more = 0;
    for (int i = 0; i < site.count; ++i) {
        SiteEntry& entry = site.entries[i];
        if (entry.temporaryLive == 0) {
            continue;
        }
        if (systemCalls.unlinkAt(site.folder, entry.temporaryName) != 0) {
            // Counted before first is set, so the first failure is not among the others: three
            // failures give more = 2, and the code stays that of the first.
            more += first >= 0 ? 1 : 0;
            code = first >= 0 ? code : errno;
            first = first >= 0 ? first : i;
        }
        // Cleared even when the removal failed, so abandonStagedSite does not try again.
        entry.temporaryLive = 0;
    }
    if (first < 0) {
        return;
    }
    Text oldFile = site.configuredPath;
    appendLiteral(oldFile, "/");
    appendLiteral(oldFile, site.entries[first].name);
    Text leftAs = site.configuredPath;
    appendLiteral(leftAs, "/");
    appendLiteral(leftAs, site.entries[first].temporaryName);
    if (more > 0) {
        appendLiteral(leftAs, " (and ");
        appendNumber(leftAs, more, 0);
        // Through textOf, so the words stay whole in the binary's strings.
        appendText(leftAs, textOf(more == 1 ? " more old file)" : " more old files)"));
    }
    warnOldFileLeft(oldFile, leftAs, code);
}

void abandonStagedSite(StagedSite& site) {
    if (!site.begun) {
        return;
    }
    // The temporaries go before the handle is closed, since they are removed relative to it. Files
    // already in place have no live flag and stay.
    for (int i = 0; i < site.count; ++i) {
        SiteEntry& entry = site.entries[i];
        if (entry.temporaryLive != 0) {
            systemCalls.unlinkAt(site.folder, entry.temporaryName);
            entry.temporaryLive = 0;
        }
    }
    if (site.folder >= 0) {
        systemCalls.close(site.folder);
    }
    site.folder = -1;
    site.count = 0;
    // Makes a second call return at once.
    site.begun = false;
}

// Unlike abandonStagedSite, it leaves the flags, the count and the folder handle as they were.
void removeSiteTemporariesNow(const StagedSite& site) {
    if (!site.begun) {
        return;
    }
    for (int i = 0; i < site.count; ++i) {
        if (site.entries[i].temporaryLive != 0) {
            systemCalls.unlinkAt(site.folder, site.entries[i].temporaryName);
        }
    }
}
