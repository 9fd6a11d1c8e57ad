// The run as one value: everything one run reads, settles and writes, from
// the command line to the transaction, in the order the phases fill it.
// The run owns one, in static storage; a new run is one assignment. The
// files' 64 KB buffers are kept apart, in the modules that read and stage
// them, so that a new run does not clear them.
#pragma once

#include "config/rank_config.hpp"
#include "history/history_turn.hpp"
#include "io/file_identity.hpp"
#include "io/run_lock.hpp"
#include "io/transaction.hpp"
#include "roster/roster.hpp"
#include "roster/standings.hpp"
#include "run/arguments.hpp"
#include "run/run_file_kind.hpp"
#include "support/text.hpp"

// What the run knows of each of its files, for the same-file rule.
struct RunFiles {
    FileIdentity identities[runFileKinds];
    // The lock files' paths as texts, for the messages.
    Text lockTexts[runFileKinds];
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

struct RunState {
    CommandLine commandLine;
    RankConfig rankConfig;
    RunLocks locks;
    RunFiles files;
    Roster roster;
    HistoryState history;
    Standings standings;
    Publishing publishing;
    Transaction transaction;
};
