// The archive's data: every row of the history and this run's turn, as
// the run's one reading of the history keeps them in memory. It is part of
// the run's state; the archive's filling and reading are the charts'.
#pragma once

#include "history/history_turn.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstdint>

struct ArchivedRow {
    // The row's name, as its place among the names of the game; with the
    // ID, the empire the row belongs to.
    std::uint8_t empire;
    std::uint8_t id;
    bool alive;
    // The index kept the empire without a row in the listing: it had left
    // the game (hasLeftGame).
    bool left;
    // Its places within the turn, by the tables' own ordering.
    std::uint8_t planetRank;
    std::uint8_t productionRank;
    std::int32_t planets;
    std::int32_t production;
};

struct ArchivedTurn {
    int firstRow;
    int rowCount;
    // The game's turn the page shows, and the title as the listing had it.
    int shown;
    Text title;
};

// The gathering of the archive as the history's rows come in. Only the
// history's last turn can be undone (this run's turn replaces it), so what
// the turn being read left out is kept apart until the next one opens.
struct ArchiveGathering {
    // The turn whose rows come in, 0 before the first.
    int open;
    // The empires named before it.
    int empiresBefore;
    // A row had no room (more turns, empires or rows than the archive
    // holds): a site cannot be drawn from it.
    bool full;
    bool openFull;
    // A row or a title is kept only in part (a turn's rows past
    // maxTurnRows, a title that does not convert back): the page's charts
    // read the history again instead.
    bool inexact;
    bool openInexact;
    // The history's turns the archive holds, before this run's.
    int historyTurns;
};

struct TurnArchive {
    // History turns 1 to turns; turn 0 is unused.
    int turns;
    ArchivedTurn turnAt[maxArchivedTurns + 1];
    int rowCount;
    ArchivedRow rows[maxArchivedRows];
    int empires;
    HistoryField names[maxArchivedEmpires];
    ArchiveGathering gathering;
};
