// Puts the player table in the order of one of the three ranking tables.
#include "roster/rank_order.hpp"

#include "roster/player_table.hpp"

#include <cstdint>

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
    // A stable insertion sort of slot numbers: a slot moves up past those
    // that must follow it and never past an equal one, so the order the
    // table had settles every tie, as neighbour exchanges would. The
    // records then move once each, into their new slots.
    const PlayerRecord* slots = playerTable.slots;
    std::uint8_t position[maxPlayers];
    int count = playerTable.count;
    for (int slot = 0; slot < count; ++slot) {
        std::uint8_t moving = static_cast<std::uint8_t>(slot);
        int at = slot;
        while (at > 0 && mustFollow(order, slots[position[at - 1]], slots[moving])) {
            position[at] = position[at - 1];
            --at;
        }
        position[at] = moving;
    }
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
