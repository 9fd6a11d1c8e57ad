// The site's files in the run's transaction: many small files in one
// folder, written one after another through one buffer, each to a
// temporary of its own beside its target, and staged in the run's one
// table in the site's tiers. The commit renames them into place with the
// run's other files, the pages before the indexes and feeds that link
// them, so a run stopped at any point leaves no link to a file that is not
// there. The site's temporaries are guarded by the site's lock, not each
// by a lock of its own (see temporary_files.hpp).
#pragma once

#include "io/file/text_file.hpp"
#include "io/stage/staged_file.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstdint>

// Opens the site's folder (walked under the shared-folder rule; it must be
// there) for the files to come; notes whether the site's lock is held and
// the folder's leftovers are still to be removed (removesLeftovers), which
// the one scan of the folder does (beginSiteWithUndoSet). False with the
// failure.
bool beginStagedSite(StagedSite& site, const Text& folder, bool locked, const FileIdentity* guarded,
                     int guardedCount);
// Begins the site file of that name in that tier (0 to siteTiers - 1) and
// returns the file to write it to; a name begun before is begun anew. A
// failure shows on the file and in the site.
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
// The turns that have a page, in rising order, each once: count of them
// in turns, -1 once there are more than capacity.
struct SiteTurnPages {
    int* turns;
    int capacity;
    int count;
};
// Adds the turn of a folder's entry, when it is a page ("turn-53.html", a
// regular file: by the scan's kind, or by its status where the scan does
// not tell).
void noteFolderTurnPage(const StagedSite& site, SiteTurnPages& pages, const char* name, EntryKind kind);
// Adds the turns of the pages among the files staged, once the folder's
// are in; returns the count, -1 for more than capacity.
int siteTurnPages(const StagedSite& site, SiteTurnPages& pages);
// The number in the table of the site file of that name, or -1.
int stagedSiteFile(const StagedSite& site, const char* name);
// The folder's own file of that name, read whole (a regular file of at
// most 1 MiB, never through a link): its bytes, valid until the next read
// or patch, with their length; nullptr when it is not there or cannot be
// read.
const char* readSiteFile(StagedSite& site, const char* name, int& length);
// The identity of the site's file of that name, for the same-file rule:
// the file's own, or, for one not there, its folder and name.
FileIdentity siteFileIdentity(const StagedSite& site, const char* name, bool exists,
                              const FileStatus& status);
// Whether the site's file of that name is the run's file guarded[which]
// (the history named "site/history.csv").
bool siteFileIs(const StagedSite& site, const char* name, int which);
