// The commit of the site's files: the checks before it, the renames tier by
// tier, and the undoing of a failed commit.
#include "io/paths.hpp"
#include "io/site_undo.hpp"
#include "io/staged_site.hpp"
#include "io/temporary_files.hpp"

#include <cerrno>
#include <cstring>

namespace {

void noteCommitFailure(StagedSite& site, const SiteEntry& entry, int code) {
    noteSiteFailure(site, entry.name, code);
}

// A rename in the site's folder, in that mode, or as a plain rename where
// the system has none of its own.
int renameIn(const StagedSite& site, const char* from, const char* to, RenameMode mode) {
    int result = systemCalls.renameAt(site.folder, from, site.folder, to, mode);
    if (result != 0 && errno == ENOSYS) {
        result = systemCalls.renameAt(site.folder, from, site.folder, to, RenameMode::replace);
    }
    return result;
}

// A kept file of the undo set back in place: first to a temporary of its
// own, so that no kill leaves it under its kept name holding another file,
// then swapped with the file in place, which the temporary then holds.
bool restoreEntry(StagedSite& site, SiteEntry& entry) {
    char kept[siteTemporaryCapacity];
    keptFileName(kept, site.heldLetter, entry.kept);
    if (renameIn(site, kept, entry.temporaryName, RenameMode::absent) != 0) {
        noteCommitFailure(site, entry, errno);
        return false;
    }
    RenameMode mode = entry.existed ? RenameMode::exchange : RenameMode::absent;
    int result = systemCalls.renameAt(site.folder, entry.temporaryName, site.folder, entry.name, mode);
    if (result != 0 && mode == RenameMode::exchange && errno == ENOENT) {
        mode = RenameMode::absent;
        result = systemCalls.renameAt(site.folder, entry.temporaryName, site.folder, entry.name, mode);
    }
    if (result != 0) {
        noteCommitFailure(site, entry, errno);
        renameIn(site, entry.temporaryName, kept, RenameMode::absent);
        return false;
    }
    entry.renamed = true;
    entry.renameMode = mode;
    entry.temporaryLive = mode == RenameMode::exchange ? 1 : 0;
    return true;
}

// A file the undone run added, taken away to a temporary that goes after
// the commit.
bool removeEntry(StagedSite& site, SiteEntry& entry) {
    entry.temporaryLive = 1;
    if (renameIn(site, entry.name, entry.temporaryName, RenameMode::absent) != 0) {
        entry.temporaryLive = 0;
        noteCommitFailure(site, entry, errno);
        return false;
    }
    entry.renamed = true;
    entry.renameMode = RenameMode::absent;
    return true;
}

// As the run's other files: a swap where the system has one, so that a
// file that appears meanwhile is never replaced unseen and the rename can
// be undone; a plain rename elsewhere.
bool renameEntry(StagedSite& site, SiteEntry& entry, bool& swapping) {
    if (entry.change != SiteChange::write) {
        return entry.change == SiteChange::restore ? restoreEntry(site, entry) : removeEntry(site, entry);
    }
    RenameMode mode = !swapping       ? RenameMode::replace
                      : entry.existed ? RenameMode::exchange
                                      : RenameMode::absent;
    int result = systemCalls.renameAt(site.folder, entry.temporaryName, site.folder, entry.name, mode);
    if (result != 0 && mode == RenameMode::exchange && errno == ENOENT) {
        mode = RenameMode::absent;
        result = systemCalls.renameAt(site.folder, entry.temporaryName, site.folder, entry.name, mode);
    }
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

bool siteReplaceable(StagedSite& site) {
    if (!site.begun || site.count == 0) {
        return site.failure == 0;
    }
    char path[pathCapacity];
    if (!toPath(site.configuredPath, path) || systemCalls.folderWritable(path) != 0) {
        noteCommitFailure(site, site.entries[0], errno);
        return false;
    }
    constexpr unsigned stickyBit = 01000;
    for (int i = 0; i < site.count && (site.folderStatus.permissions & stickyBit) != 0; ++i) {
        int code = foreignTargetFailure(site.folder, site.entries[i].name);
        if (code != 0) {
            noteCommitFailure(site, site.entries[i], code);
            return false;
        }
    }
    return site.failure == 0;
}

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

namespace {

// Puts back what restoreEntry or removeEntry did.
void undoUndoEntry(StagedSite& site, SiteEntry& entry) {
    if (entry.change == SiteChange::remove) {
        entry.renamed = renameIn(site, entry.temporaryName, entry.name, RenameMode::absent) != 0;
        entry.temporaryLive = entry.renamed ? 1 : 0;
        return;
    }
    int result = entry.renameMode == RenameMode::exchange
                     ? systemCalls.renameAt(site.folder, entry.temporaryName, site.folder, entry.name,
                                            RenameMode::exchange)
                     : renameIn(site, entry.name, entry.temporaryName, RenameMode::absent);
    entry.renamed = result != 0;
    char kept[siteTemporaryCapacity];
    keptFileName(kept, site.heldLetter, entry.kept);
    if (result == 0 && renameIn(site, entry.temporaryName, kept, RenameMode::absent) == 0) {
        entry.temporaryLive = 0;
    }
}

} // namespace

void undoSiteRenames(StagedSite& site) {
    // In reverse: the indexes go back before the pages they link.
    for (int tier = siteTiers - 1; tier >= 0; --tier) {
        for (int i = site.count - 1; i >= 0; --i) {
            SiteEntry& entry = site.entries[i];
            if (entry.tier != tier || !entry.renamed || entry.renameMode == RenameMode::replace) {
                continue;
            }
            if (entry.change != SiteChange::write) {
                undoUndoEntry(site, entry);
                continue;
            }
            bool swapped = entry.renameMode == RenameMode::exchange;
            int result = swapped ? systemCalls.renameAt(site.folder, entry.temporaryName, site.folder,
                                                        entry.name, RenameMode::exchange)
                                 : systemCalls.renameAt(site.folder, entry.name, site.folder,
                                                        entry.temporaryName, RenameMode::absent);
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

void abandonStagedSite(StagedSite& site) {
    if (!site.begun) {
        return;
    }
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
    site.begun = false;
}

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
