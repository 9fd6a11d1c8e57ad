// This run's turn in the history: a new turn, or the last one again when
// the listing has the last turn's title (a re-run, or a corrected listing).
#pragma once

#include "history/history_file.hpp"
#include "roster/player_table.hpp"
#include "roster/standings.hpp"
#include "support/text.hpp"

struct HistoryTurn {
    // 0 when no history was asked for, or the listing has no title.
    int turn;
    // Bytes of the old file that stay: all of it, or all but the last turn.
    long long keep;
    // The listing's title as the history holds it.
    HistoryField title;
    // The fingerprint of the kept bytes (the header alone for a new file),
    // which the new rows then extend.
    Fingerprint kept;
    // The turns the charts show, and where the rows they read from the
    // file end: with this turn, or the file's own when the listing has no
    // title and adds none.
    int chartedTurns;
    long long chartedEnd;
};

// The history in a run: what the file held, and this run's turn in it.
struct HistoryState {
    HistorySummary summary;
    HistoryTurn turn;
    // The file, open from its reading to the commit.
    KeptFile kept;
};

// The turn of a listing with this title, in the history loadHistory found:
// the history's last turn again when the title is the last turn's and
// carries the game's turn number, or when it carries none and the listing
// is the one the last run read (sameListing); else a new turn.
HistoryTurn settleHistoryTurn(const Text& listingTitle, const HistorySummary& summary, bool sameListing);

// The empire's row of this turn, as the history holds it, into out (at
// least historyRowCapacity bytes); returns its length.
int formatTurnRow(char* out, const HistoryTurn& turn, const PlayerRecord& empire);

// The history as this run leaves it, into file: the kept history up to
// this turn, then this turn's rows in ID order; false when the kept history
// cannot be read again.
bool writeRunHistory(const HistoryState& history, const Standings& standings, TextFile& file);
