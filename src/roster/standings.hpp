// The run's ranking, one phase with one result: the order of each of the
// three tables, which the tables, the page and the document all show, each
// empire's place in them and its place by last turn's values, for the
// movement ("up 2", "down 1", "no change", "new").
#pragma once

#include "roster/roster.hpp"

#include <cstdint>

struct Standings {
    int count;
    // The table in slot order, as it was ranked.
    PlayerRecord empires[maxPlayers];
    // Whether the empire came in with this run's listing: it has no last rank.
    bool isNew[maxPlayers];
    // Whether the empire has left the game (hasLeftGame): it has a place
    // here, as in the reports, but the page and the site show none.
    bool left[maxPlayers];
    // Slot numbers in the order of each table.
    std::uint8_t byId[maxPlayers];
    std::uint8_t byPlanets[maxPlayers];
    std::uint8_t byProduction[maxPlayers];
    // By slot: places counted from 1; a last place of 0 for a new empire.
    std::uint8_t planetsRank[maxPlayers];
    std::uint8_t productionRank[maxPlayers];
    std::uint8_t lastPlanetsRank[maxPlayers];
    std::uint8_t lastProductionRank[maxPlayers];
};

// Ranks the roster's table in slot order, its first loadedCount slots from
// the index. The current places follow the tables' own rules: by ID, then by
// planets with ties in ID order, then by production with ties in planet
// order. The last places apply the same rules to the last values, among the
// empires that were there last turn.
Standings rankStandings(const Roster& roster);
// The same in place, with no copy of the 5.8 KB on the stack.
void rankStandingsInto(const Roster& roster, Standings& standings);

// The movement from the last place to the current one: positive is up.
int rankMovement(std::uint8_t rank, std::uint8_t lastRank);
