// The site's files in the run's transaction: many small files in one
// folder, written one after another through one buffer, each to a
// temporary of its own beside its target. The commit renames them into
// place in tiers, the pages before the indexes and feeds that link them,
// so a run stopped at any point leaves no link to a file that is not
// there. The site's temporaries (".stelvix-site-<16 hex digits>.tmp") are
// guarded by the site's lock, not each by a lock of its own, so a run holds
// one handle for the folder however many files it writes.
#pragma once

#include "io/file_identity.hpp"
#include "io/text_file.hpp"
#include "os/path_rules.hpp"
#include "os/system.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <csignal>
#include <cstdint>

// The tiers, renamed in this order.
inline constexpr int siteTiers = 5;
// The number a failure of the site's files goes by among the run's files.
inline constexpr int siteFileNumber = maxRunFiles + 1;

struct SiteEntry {
    char name[siteNameCapacity];
    char temporaryName[siteTemporaryCapacity];
    // Set before the temporary is created and cleared once it is renamed
    // or removed, so a signal handler knows what to remove.
    volatile std::sig_atomic_t temporaryLive;
    std::uint8_t tier;
    bool existed;
    bool renamed;
    RenameMode renameMode;
};

struct StagedSite {
    bool begun;
    // The folder as the option gave it, for messages, and its handle.
    Text configuredPath;
    int folder;
    FileStatus folderStatus;
    // The run's other files, which no site file may be.
    const FileIdentity* guarded;
    int guardedCount;
    // The first failure: its code and the file it met (empty for the folder).
    int failure;
    char failedName[siteNameCapacity];
    Text failedPath;
    int count;
    // The entry being written, or -1.
    int current;
    SiteEntry entries[maxSiteFiles];
};

// Opens the site's folder (walked under the shared-folder rule; it must be
// there) for the files to come; with the site's lock held, removes the
// site temporaries a killed run of the user left. False with the failure.
bool beginStagedSite(StagedSite& site, const Text& folder, bool locked, const FileIdentity* guarded,
                     int guardedCount);
// Begins the site file of that name in that tier and returns the file to
// write it to; a name begun before is begun anew. A failure shows on the
// file and in the site.
TextFile& beginSiteFile(StagedSite& site, const char* name, int tier);
// Writes the finished site file from again as to, in that tier.
bool copySiteFile(StagedSite& site, const char* from, const char* to, int tier);

enum class SitePatch : std::uint8_t { patched, unchanged, absent, failed };
// Writes the folder's own file of that name again in that tier (a regular
// file of at most 1 MiB, read whole, never through a link) with the first
// appearance of marker replaced. Writes nothing when the file holds no
// marker: unchanged when it holds the replacement already, absent when not
// (or the file is not there); failed when the site's file failed.
SitePatch patchSiteFile(StagedSite& site, const char* name, const char* marker, const Text& replacement,
                        int tier);
// Notes the site's first failure, met by the file of that name ("" for
// the folder), and the path it is named by ("site/turn-5.html").
void noteSiteFailure(StagedSite& site, const char* name, int code);
// Writes out and closes the file being written; false when it failed.
bool finishSiteFile(StagedSite& site);
// Whether every site file could be renamed into place: its folder
// writable, no other user's target in a sticky folder. Notes the failure.
bool siteReplaceable(StagedSite& site);
// Renames the site's files into place, tier by tier; false after undoing
// every rename made (where the system swaps files) when one fails.
bool renameSiteIntoPlace(StagedSite& site, bool& swapping);
// Puts back what renameSiteIntoPlace put in place.
void undoSiteRenames(StagedSite& site);
void syncSiteFolder(const StagedSite& site);
// The turns that have a page in the folder ("turn-53.html", a regular
// file) or among the files staged, in rising order; -1 when there are
// more than capacity.
int siteTurnPages(const StagedSite& site, int* turns, int capacity);
// After the commit: removes the old files the swaps left under the
// temporaries' names, naming on standard error the first that cannot be
// removed and how many more could not.
void removeOldSiteFiles(StagedSite& site);
// Removes every temporary not committed and closes the folder.
void abandonStagedSite(StagedSite& site);
// The same from a signal handler: only unlinks.
void removeSiteTemporariesNow(const StagedSite& site);
