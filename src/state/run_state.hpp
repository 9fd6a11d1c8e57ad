// The run as one value: everything one run reads, settles and writes, from
// the command line to the transaction, in the order the phases fill it,
// and the archive of the history's turns and the site's feeds drawn from
// them. The run owns one, in static storage; a new run is one assignment.
// The files' 64 KB buffers are kept apart, in the modules that read and
// stage them, so that a new run does not clear them.
//
// It is 5.46 MB (5,459,968 bytes on 64-bit systems, 5,419,008 on armhf):
// the archive 3.17 MB, the feeds 1.67 MB, the transaction 565 KB (its one
// table of up to 5,311 staged files 382 KB and their names 175 KB), and
// 50 KB for all the rest. A run touches only the pages of what it fills:
// the archive only when it draws a page's charts or a site, the feeds only
// for a site, and of the rest the members every run fills lie together, so
// that a run without a site touches about ten pages of it.
#pragma once

#include "config/rank_config.hpp"
#include "history/history_turn.hpp"
#include "io/lock/run_lock.hpp"
#include "io/path/file_identity.hpp"
#include "io/stage/transaction.hpp"
#include "roster/roster.hpp"
#include "roster/standings.hpp"
#include "state/archive.hpp"
#include "state/arguments.hpp"
#include "state/feed_entries.hpp"
#include "state/run_file_kind.hpp"
#include "support/text.hpp"

// What the run knows of each of its files, for the same-file rule.
struct RunFiles {
    FileIdentity identities[runFileKinds];
    // The lock files' paths as texts, for the messages: the index's lock
    // and the history's (run_files.cpp gives the place of each).
    Text lockTexts[2];
    // The undo record beside the index ("players.idx.undo"); empty when the
    // index's path leaves no room for it, and the run then keeps none.
    Text undoPath;
};

// The published files of this run.
struct Publishing {
    // The transaction's numbers of the published files, -1 for those not
    // written.
    int numbers[runFileKinds];
    // Set when this run's listing is a corrected one of the last run's
    // turn, or replaces the history's last turn with a listing that is not
    // the one the last run read.
    bool correcting;
    // What the index's trailer will say of the history this run writes;
    // empty when it writes none.
    Text historyLine;
    // The fingerprint of the index this run writes, which its undo record
    // and the site's undo set both name.
    std::uint64_t indexWritten;
};

// The members every run fills lead, the command line's few used places
// and the transaction's head right after them; the archive and the feeds,
// the most of the size, come last.
struct RunState {
    RankConfig rankConfig;
    RunLocks locks;
    RunFiles files;
    Roster roster;
    HistoryState history;
    Standings standings;
    Publishing publishing;
    // Its head, the few places a run uses, shares the page the members
    // before it end in; the options it rarely fills lie on the
    // transaction's first page.
    CommandLine commandLine;
    Transaction transaction;
    // The history's turns, for the page's charts and the site, and the
    // site's feeds: a run without them never touches them.
    TurnArchive archive;
    FeedEntries feeds;
};

// The size the comment above gives, on every platform the program is built
// for (pointers of 4 or 8 bytes): change the comment with it.
inline constexpr long long runStateBytes = sizeof(RunState);
static_assert(runStateBytes > 5'410'000 && runStateBytes < 5'470'000,
              "RunState's size is not the one its comment gives");
