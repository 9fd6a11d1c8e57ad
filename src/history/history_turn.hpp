// This run's turn in the history: a new turn, or the last one again when
// the listing has the last turn's title (a re-run, or a corrected listing).
#pragma once

#include "history/history_file.hpp"
#include "roster/player_table.hpp"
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

extern HistoryTurn historyTurn;

// Forgets the history a run read and the turn it settled: the state of a
// new run.
void resetHistoryState();

// Settles the turn from what loadHistory found.
void settleHistoryTurn(const Text& listingTitle);

// The empire's row of this turn, as the history holds it, into out (at
// least historyRowCapacity bytes); returns its length.
int formatTurnRow(char* out, const PlayerRecord& empire);
