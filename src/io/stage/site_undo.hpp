// The site's undo set: what the last run that wrote the site replaced and
// added, kept in the site's folder so that --undo can put the site back as
// it was before that run. The commit swaps each new file with its old one;
// instead of removing the old ones after, it keeps them under names of
// their own (".stelvix-kept-a-12"), and a record in the folder
// (".stelvix-undo"), written with the pages, lists each file the run wrote
// (its tier, and the kept file of the one it replaced) and names the index
// the run wrote, as the undo record beside the index does. Each run keeps
// its set under the other letter and removes the set before once its own
// is in place: one run's replaced files at most.
#pragma once

#include "io/path/file_identity.hpp"
#include "io/stage/staged_file.hpp"
#include "io/stage/staged_site.hpp"
#include "io/stage/temporary_files.hpp"
#include "support/text.hpp"

#include <cstdint>

inline constexpr char siteUndoName[] = ".stelvix-undo";

// The name of a kept file of the set of that letter (".stelvix-kept-a-12").
void keptFileName(char (&name)[temporaryCapacity], char letter, int number);
// Opens the site's folder as beginStagedSite does, then finds the letter
// of the set the folder holds and the one this run keeps; in one scan of
// the folder, under the site's lock, removes the site temporaries a killed
// run of the user left and the user's kept files of no set in force (a
// killed run's) once a run, and gathers the folder's pages of turns into
// pages, when given (siteTurnPages adds the staged ones).
bool beginSiteWithUndoSet(StagedSite& site, const Text& folder, bool locked, const FileIdentity* guarded,
                          int guardedCount, SiteTurnPages* pages = nullptr);
// Stages the record of this run's set, naming the index the run writes by
// its fingerprint, in the last tier. Where the system cannot swap files the
// commit keeps no old file, and the set puts back only a site's first run.
// False when the file failed.
bool stageSiteUndoSet(StagedSite& site, std::uint64_t indexWritten);
// After a commit that put every file in place: keeps the site's old files,
// then removes the set before.
void keepSiteUndoSet(Transaction& transaction);

enum class SiteRestore : std::uint8_t { staged, done, notKept, failed };
// For --undo: stages the restore of the set of the run that wrote the index
// with that fingerprint, each file it replaced put back and each it added
// taken away, in the tiers' reverse order, then a spent record in the last.
// done when that set was put back already; notKept when the folder holds
// no whole set of that run; failed with the site's failure.
SiteRestore stageSiteRestore(StagedSite& site, std::uint64_t indexWritten);
