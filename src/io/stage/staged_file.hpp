// The records of the run's one table of staged files: each file, and the
// folders that hold them (for transaction.cpp, which keeps the table, and
// commit.cpp, which puts its files in place).
#pragma once

#include "io/file/text_file.hpp"
#include "io/path/file_identity.hpp"
#include "io/stage/temporary_files.hpp"
#include "os/path_rules.hpp"
#include "os/system.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <csignal>
#include <cstdint>

// The tiers of the commit, renamed in this order, each file of a tier in
// the order it was begun, so that no file is in place before a file it
// links: the run's ordinary files (the undo record of a run, the reports,
// the page, the JSON, the posts); the site's tiers (its pages in their
// link order, then the indexes and feeds that link them, then its front
// page); the durable files last (the index, the history, and the spent
// undo record after the files that --undo put back).
inline constexpr int ordinaryTier = 0;
inline constexpr int firstSiteTier = 1;
inline constexpr int siteTiers = 5;
inline constexpr int durableTier = firstSiteTier + siteTiers;
inline constexpr int stagedTiers = durableTier + 1;

// A folder that holds staged files, open from the walk to the end of the
// run: every file staged in it works through its one handle.
struct StagedFolder {
    int handle;
    FileStatus status;
    // A site's folder: its temporaries are guarded by the site's lock, not
    // each by a lock of its own (see temporary_files.hpp).
    bool ofSite;
    // Its stale temporaries have been looked for.
    bool cleaned;
    // What a file's name is joined to for messages: the folder part of the
    // resolved path ("" for the current folder), or the site's folder as
    // the option gave it and "/". Its asking and syncing go by the same.
    char path[pathCapacity];
};

// What the commit does with a staged file: puts its temporary in place
// (write), or, for --undo, puts a kept file of a site's undo set back
// (restore) or takes the file away (remove).
enum class SiteChange : std::uint8_t { write, restore, remove };

// One staged file: its target in its folder, and its temporary beside it.
struct StagedEntry {
    // Set before the temporary is created and cleared once it is renamed
    // or removed, so a signal handler knows what to remove.
    volatile std::sig_atomic_t temporaryLive;
    // Its buffer while it is written: a run's file has one of its own, the
    // site's files share one.
    TextFile* file;
    // Where the table's names hold its target's name (NUL-terminated) and,
    // for a file of the run's own, after it the path as configured (a
    // length byte and the bytes).
    int names;
    // The temporary's handle once its file is written, kept open, and so
    // its lock held, until the commit puts it in place; -1 when none is.
    int heldHandle;
    // Its folder in the table, -1 before its walk.
    std::int8_t folder;
    std::uint8_t tier;
    // The permission bits the temporary was given.
    std::uint16_t bits;
    // The target was there when the file was begun: the commit swaps it.
    bool existed;
    // A device or a FIFO, written in place and never renamed.
    bool inPlace;
    // The failure was the folder's: no entry could be made or replaced in it.
    bool folderRefused;
    // How the commit put it in place, so a failed commit can undo it.
    bool renamed;
    RenameMode renameMode;
    SiteChange change;
    // For a restore, the number of the kept file it puts back.
    std::int16_t kept;
    char temporaryName[temporaryCapacity];
};

// The site's part of the transaction (staged_site.hpp).
struct Transaction;

struct StagedSite {
    // The transaction whose table holds the site's files.
    Transaction* transaction;
    bool begun;
    // The folder as the option gave it, for messages; its handle, which its
    // folder in the table holds, and that folder's place there.
    Text configuredPath;
    int folder;
    int stagedFolder;
    // The run's other files, which no site file may be.
    const FileIdentity* guarded;
    int guardedCount;
    // The first failure: its code and the file it met (empty for the folder).
    int failure;
    char failedName[siteNameCapacity];
    Text failedPath;
    // The site's files in the table, and the one being written, or -1.
    int count;
    int current;
    // The undo set (site_undo.hpp): the letter of the kept files the
    // folder holds ('\0' for none) and of those this run keeps, and whether
    // the commit keeps the files it replaces.
    char heldLetter;
    char keptLetter;
    bool keeping;
    // The site's lock is held and the folder is not yet cleaned this run:
    // the scan as it opens removes the temporaries a killed run left and
    // the kept files of no set in force.
    bool removesLeftovers;
    // The kept files of the set in force, by number, as that scan found
    // them (all of them, when heldListed): once this run's set is in place
    // they are removed without another scan.
    bool heldListed;
    std::uint8_t heldKept[(maxStagedFiles + 7) / 8];
};
