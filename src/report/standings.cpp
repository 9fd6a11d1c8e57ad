// The standings a published page or document shows.
#include "report/standings.hpp"

Standings standings;

namespace {

enum class Key : std::uint8_t { id, planets, production, lastPlanets, lastProduction };

// True when the record at a must come after the one at b.
bool mustFollow(Key key, const PlayerRecord& a, const PlayerRecord& b) {
    switch (key) {
    case Key::id:
        return a.id > b.id;
    case Key::planets:
        return a.planetsCurrent < b.planetsCurrent;
    case Key::production:
        return a.productionCurrent < b.productionCurrent;
    case Key::lastPlanets:
        return a.planetsLast < b.planetsLast;
    case Key::lastProduction:
        return a.productionLast < b.productionLast;
    }
    return false;
}

// A stable insertion sort of slot numbers, from the order given: ties keep
// that order, as the tables' neighbour exchanges keep it.
void orderSlots(Key key, const std::uint8_t* from, std::uint8_t* to, int count) {
    for (int i = 0; i < count; ++i) {
        std::uint8_t moving = from[i];
        int at = i;
        while (at > 0 && mustFollow(key, standings.empires[to[at - 1]], standings.empires[moving])) {
            to[at] = to[at - 1];
            --at;
        }
        to[at] = moving;
    }
}

void placesOf(const std::uint8_t* order, int count, std::uint8_t* places) {
    for (int place = 0; place < count; ++place) {
        places[order[place]] = static_cast<std::uint8_t>(place + 1);
    }
}

} // namespace

void computeStandings(const PlayerTable& table, int loadedCount) {
    int count = table.count;
    standings.count = count;
    std::uint8_t slots[maxPlayers];
    for (int slot = 0; slot < count; ++slot) {
        standings.empires[slot] = table.slots[slot];
        standings.isNew[slot] = slot >= loadedCount;
        standings.lastPlanetsRank[slot] = 0;
        standings.lastProductionRank[slot] = 0;
        slots[slot] = static_cast<std::uint8_t>(slot);
    }
    orderSlots(Key::id, slots, standings.byId, count);
    orderSlots(Key::planets, standings.byId, standings.byPlanets, count);
    orderSlots(Key::production, standings.byPlanets, standings.byProduction, count);
    placesOf(standings.byPlanets, count, standings.planetsRank);
    placesOf(standings.byProduction, count, standings.productionRank);

    // Last turn's tables held only the empires that were there then.
    std::uint8_t earlier[maxPlayers];
    int known = 0;
    for (int i = 0; i < count; ++i) {
        if (!standings.isNew[standings.byId[i]]) {
            earlier[known++] = standings.byId[i];
        }
    }
    std::uint8_t lastPlanets[maxPlayers];
    std::uint8_t lastProduction[maxPlayers];
    orderSlots(Key::lastPlanets, earlier, lastPlanets, known);
    orderSlots(Key::lastProduction, lastPlanets, lastProduction, known);
    placesOf(lastPlanets, known, standings.lastPlanetsRank);
    placesOf(lastProduction, known, standings.lastProductionRank);
}

int rankMovement(std::uint8_t rank, std::uint8_t lastRank) {
    return static_cast<int>(lastRank) - static_cast<int>(rank);
}
