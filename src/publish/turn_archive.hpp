// The archive of the game's turns for the site: every row of the history
// and this run's turn, kept in memory from one reading of the history, so
// that any turn's page, any empire's course and any turn's news can be
// drawn without reading it again.
#pragma once

#include "history/history_turn.hpp"
#include "roster/roster.hpp"
#include "roster/standings.hpp"
#include "support/limits.hpp"

#include <cstdint>

struct ArchivedRow {
    // The empire of the row, by its name over the game.
    std::uint8_t empire;
    std::uint8_t id;
    bool alive;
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

struct TurnArchive {
    // History turns 1 to turns; turn 0 is unused.
    int turns;
    ArchivedTurn turnAt[maxArchivedTurns + 1];
    int rowCount;
    ArchivedRow rows[maxArchivedRows];
    int empires;
    HistoryField names[maxArchivedEmpires];
};

extern TurnArchive archive;

enum class ArchiveRead : std::uint8_t { whole, unreadable, tooLong };

// Reads the history at path once, up to where this run's turn begins, and
// adds this run's turn from its standings.
ArchiveRead gatherArchive(const Text& path, const HistoryState& history, const Standings& standings,
                          const Text& listingTitle);

// The archived empire of each slot of the standings (by name, as the
// charts match them), -1 for none.
void archivedEmpiresOf(const Standings& standings, int (&empires)[maxPlayers]);

// A past turn as the run of that turn saw it: its table (the empires also
// in the turn before first, their last values the turn before's), its
// title and totals, and its ranking; and the archived empire of each slot.
void archivedTurn(int turn, Roster& roster, Standings& standings, int (&empires)[maxPlayers]);

// The charts of the game up to turn for the given archived empires (the
// IDs they have there, 0 to take the last non-zero one of their rows),
// each line marked with its ID for the site's "#eN".
void chartArchive(const int* empires, const int* ids, int count, int turn);
// The same for the empires of a turn's standings, in ID order, given the
// archived empire of each slot.
void chartStandings(const Standings& standings, const int (&slotEmpires)[maxPlayers], int turn);

// The history turn whose page shows the game's turn shown, the last of
// them; 0 for none.
int archivedTurnShowing(int shown);
