// Puts the player table in the order of one of the three ranking tables.
#include "roster/rank_order.hpp"

#include "roster/player_table.hpp"

#include <cstdint>

namespace {

PlayerRecord spare;

bool mustFollow(RankOrder order, bool last, const PlayerRecord& first, const PlayerRecord& second) {
    switch (order) {
    case RankOrder::byId:
        return first.id > second.id;
    case RankOrder::byPlanets:
        return last ? first.planetsLast < second.planetsLast : first.planetsCurrent < second.planetsCurrent;
    case RankOrder::byProduction:
        return last ? first.productionLast < second.productionLast
                    : first.productionCurrent < second.productionCurrent;
    }
    return false;
}

} // namespace

void orderSlots(RankOrder order, bool lastValues, const PlayerRecord* records, const std::uint8_t* from,
                std::uint8_t* to, int count) {
    // A stable insertion sort: a slot moves up past those that must follow
    // it and never past an equal one, so the order given settles every
    // tie, as neighbour exchanges would.
    for (int i = 0; i < count; ++i) {
        std::uint8_t moving = from[i];
        int at = i;
        while (at > 0 && mustFollow(order, lastValues, records[to[at - 1]], records[moving])) {
            to[at] = to[at - 1];
            --at;
        }
        to[at] = moving;
    }
}

void sortPlayers(RankOrder order) {
    // The slots are ordered first; the records then move once each, into
    // their new slots.
    std::uint8_t slots[maxPlayers] = {};
    std::uint8_t position[maxPlayers];
    int count = playerTable.count;
    for (int slot = 0; slot < count; ++slot) {
        slots[slot] = static_cast<std::uint8_t>(slot);
    }
    orderSlots(order, false, playerTable.slots, slots, position, count);
    // Slot k takes the record of slot position[k]: each cycle of that
    // permutation is followed with one spare record.
    bool placed[maxPlayers] = {};
    PlayerRecord* table = playerTable.slots;
    for (int start = 0; start < count; ++start) {
        if (placed[start] || position[start] == start) {
            continue;
        }
        spare = table[start];
        int at = start;
        while (position[at] != start) {
            table[at] = table[position[at]];
            placed[at] = true;
            at = position[at];
        }
        table[at] = spare;
        placed[at] = true;
    }
}
