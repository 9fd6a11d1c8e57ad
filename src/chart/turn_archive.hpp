// The archive of the game's turns: every row of the history and this run's
// turn, kept in memory from the run's one reading of the history, so that
// the page's charts, and on the site any turn's page, any empire's course
// and any turn's news, are drawn without reading it again.
#pragma once

#include "history/history_turn.hpp"
#include "roster/roster.hpp"
#include "roster/standings.hpp"
#include "state/archive.hpp"
#include "support/limits.hpp"

#include <cstdint>

// The archive of the run: it lives in the run's state, and the pages
// reach it by this name.
extern TurnArchive& archive;

enum class ArchiveRead : std::uint8_t { whole, tooLong };

// An empty archive, for the rows the history's reading hands it.
void startArchive();
// Takes one row of the history (a RowVisit of loadHistory), rows in turn
// order.
void archiveHistoryRow(const HistoryRow& row, void* context);
// Once the history is read and this run's turn settled: the archive holds
// the turns before this run's (all of them when the run adds none).
void settleArchive(const HistoryTurn& turn);
// Adds this run's turn from its standings, for the site; tooLong when the
// game is more than a site holds.
ArchiveRead finishArchive(const HistoryState& history, const Standings& standings, const Text& listingTitle);
// Hands visit every row of the history before this run's turn, as the
// history holds it: from the archive when it holds them exactly, else read
// again through the history's kept file. False when that cannot be read.
bool replayHistoryRows(const HistoryState& history, RowVisit visit, void* context);

// The archived name of each slot of the standings, -1 for none: with the
// slot's ID, the empire whose rows the charts pair with it.
void archivedEmpiresOf(const Standings& standings, int (&empires)[maxPlayers]);

// For each row of an archived turn, the row of the same empire in the turn
// before (paired as the courses pair them), or -1.
void archivedRowsBefore(int turn, int* lastRow);
// An archived name as the tables hold it (code page 437), converted once a
// run.
const Text& archivedTableName(int empire);

// A past turn as the run of that turn saw it: its table (the empires also
// in the turn before first, their last values the turn before's row of
// theirs, paired as the charts pair rows), its title and totals, and its
// ranking; and the archived name of each slot.
void archivedTurn(int turn, Roster& roster, Standings& standings, int (&empires)[maxPlayers]);

// The charts of the game up to turn for the given empires, each an
// archived name and the ID it has there (0 to take the last non-zero one
// of its rows), each line marked with its ID for the site's "#eN".
void chartArchive(const int* empires, const int* ids, int count, int turn);
// The same for the empires of a turn's standings, in ID order, given the
// archived name of each slot.
void chartStandings(const Standings& standings, const int (&slotEmpires)[maxPlayers], int turn);

// The history turn whose page shows the game's turn shown, the last of
// them; 0 for none.
int archivedTurnShowing(int shown);
