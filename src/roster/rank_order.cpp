// Puts the player table in the order of one of the three ranking tables.
#include "roster/rank_order.hpp"

#include "roster/player_table.hpp"

namespace {

PlayerRecord spare;

bool mustFollow(RankOrder order, const PlayerRecord& first, const PlayerRecord& second) {
    switch (order) {
    case RankOrder::byId:
        return first.id > second.id;
    case RankOrder::byPlanets:
        return first.planetsCurrent < second.planetsCurrent;
    case RankOrder::byProduction:
        return first.productionCurrent < second.productionCurrent;
    }
    return false;
}

} // namespace

void sortPlayers(RankOrder order) {
    // Neighbour exchanges, pass after pass, until a pass exchanges nothing.
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int slot = 0; slot + 1 < playerTable.count; ++slot) {
            PlayerRecord* slots = playerTable.slots;
            if (mustFollow(order, slots[slot], slots[slot + 1])) {
                spare = slots[slot];
                slots[slot] = slots[slot + 1];
                slots[slot + 1] = spare;
                exchanged = true;
            }
        }
    }
}
