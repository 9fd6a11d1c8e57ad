// The run's ranking.
#include "roster/standings.hpp"

#include "roster/rank_order.hpp"

namespace {

// The tables' own stable order, on the standings' copy of the table.
void order(const Standings& standings, RankOrder key, bool lastValues, const std::uint8_t* from,
           std::uint8_t* to, int count) {
    sortPlayers(key, lastValues, standings.empires, from, to, count);
}

// Turns an order around: the order 2, 0, 1 gives slot 2 place 1, slot 0 place 2 and slot 1 place
// 3. A slot that the order leaves out keeps the place it had.
void placesOf(const std::uint8_t* order, int count, std::uint8_t* places) {
    for (int place = 0; place < count; ++place) {
        places[order[place]] = static_cast<std::uint8_t>(place + 1);
    }
}

} // namespace

void rankStandingsInto(const Roster& roster, Standings& standings) {
    const PlayerTable& table = roster.playerTable;
    standings = {};
    int count = table.count;
    standings.count = count;
    std::uint8_t slots[maxPlayers] = {};
    for (int slot = 0; slot < count; ++slot) {
        standings.empires[slot] = table.slots[slot];
        standings.isNew[slot] = slot >= roster.loadedCount;
        standings.left[slot] = hasLeftGame(roster, slot);
        standings.lastPlanetsRank[slot] = 0;
        standings.lastProductionRank[slot] = 0;
        slots[slot] = static_cast<std::uint8_t>(slot);
    }
    // Each sort starts from the result of the one before, and the stable order makes that settle
    // the ties: of two empires with equal production the one with more planets comes first, and
    // with equal planets too, the lower ID.
    order(standings, RankOrder::byId, false, slots, standings.byId, count);
    order(standings, RankOrder::byPlanets, false, standings.byId, standings.byPlanets, count);
    order(standings, RankOrder::byProduction, false, standings.byPlanets, standings.byProduction, count);
    placesOf(standings.byPlanets, count, standings.planetsRank);
    placesOf(standings.byProduction, count, standings.productionRank);

    // Last turn's tables held only the empires that were there then.
    std::uint8_t earlier[maxPlayers];
    int known = 0;
    // Picked in ID order, so that ties in the last values are settled as ties in the current ones
    // are.
    for (int i = 0; i < count; ++i) {
        if (!standings.isNew[standings.byId[i]]) {
            earlier[known++] = standings.byId[i];
        }
    }
    std::uint8_t lastPlanets[maxPlayers];
    std::uint8_t lastProduction[maxPlayers];
    order(standings, RankOrder::byPlanets, true, earlier, lastPlanets, known);
    order(standings, RankOrder::byProduction, true, lastPlanets, lastProduction, known);
    // New empires are in neither of these orders, so they keep the last place of 0 set above.
    placesOf(lastPlanets, known, standings.lastPlanetsRank);
    placesOf(lastProduction, known, standings.lastProductionRank);
}

Standings rankStandings(const Roster& roster) {
    Standings standings;
    rankStandingsInto(roster, standings);
    return standings;
}

// From place 5 to place 3 gives 2. A new empire's last place of 0 would give a false fall, such as
// -3 for place 3, so isNew has to be asked first.
int rankMovement(std::uint8_t rank, std::uint8_t lastRank) {
    return static_cast<int>(lastRank) - static_cast<int>(rank);
}
