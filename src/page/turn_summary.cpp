// What a turn's ranking tells in a few words.
#include "page/turn_summary.hpp"

#include <initializer_list>

bool eliminatedThisTurn(const Standings& standings, int slot) {
    const PlayerRecord& empire = standings.empires[slot];
    // An empire that falls from 3 planets is named once: a turn later its last count is 0, and it
    // no longer matches.
    return !standings.isNew[slot] && empire.alive == 0 && empire.planetsLast > 0;
}

int movedPlaces(const Standings& standings, int slot, bool planets) {
    // Neither has two ranks that can be compared.
    if (standings.isNew[slot] || standings.left[slot]) {
        return 0;
    }
    int rank = planets ? standings.planetsRank[slot] : standings.productionRank[slot];
    return rankMovement(static_cast<std::uint8_t>(rank),
                        planets ? standings.lastPlanetsRank[slot] : standings.lastProductionRank[slot]);
}

int firstListed(const Standings& standings, const std::uint8_t* order) {
    for (int i = 0; i < standings.count; ++i) {
        if (!standings.left[order[i]]) {
            // The result is a slot, not a place in the order.
            return order[i];
        }
    }
    return -1;
}

TurnSummary summarizeTurn(const Standings& standings) {
    TurnSummary summary{};
    summary.leader = firstListed(standings, standings.byPlanets);
    summary.mover = -1;
    for (bool planets : {true, false}) {
        for (int i = 0; i < standings.count; ++i) {
            int slot = standings.byId[i];
            int moved = movedPlaces(standings, slot, planets);
            int size = moved < 0 ? -moved : moved;
            // Only a larger move replaces the one held, so the order of the loops settles ties:
            // planets first, then byId. A rise of 3 stays when a fall of 3 follows.
            if (size > (summary.moved < 0 ? -summary.moved : summary.moved)) {
                // The whole summary is replaced, with empty elimination fields, so the eliminated
                // can only be gathered after these loops.
                summary = TurnSummary{summary.leader, slot, moved, planets, {}, 0};
            }
        }
    }
    for (int slot = 0; slot < standings.count; ++slot) {
        summary.eliminated[slot] = eliminatedThisTurn(standings, slot);
        summary.eliminatedCount += summary.eliminated[slot] ? 1 : 0;
    }
    return summary;
}
