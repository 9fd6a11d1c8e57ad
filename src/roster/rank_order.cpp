// The orders of the three ranking tables.
#include "roster/rank_order.hpp"

namespace {

// The key a record is ordered by: the largest comes first, so the lowest
// ID has the largest key.
std::int64_t keyOf(RankOrder order, bool last, const PlayerRecord& record) {
    switch (order) {
    case RankOrder::byId:
        return -static_cast<std::int64_t>(record.id);
    case RankOrder::byPlanets:
        return last ? record.planetsLast : record.planetsCurrent;
    case RankOrder::byProduction:
        return last ? record.productionLast : record.productionCurrent;
    }
    return 0;
}

} // namespace

void sortSlots(const std::int64_t* keys, const std::uint8_t* from, std::uint8_t* to, int count) {
    // A stable insertion sort: a slot moves up past those with a smaller
    // key and never past an equal one.
    for (int i = 0; i < count; ++i) {
        std::uint8_t moving = from[i];
        int at = i;
        while (at > 0 && keys[to[at - 1]] < keys[moving]) {
            to[at] = to[at - 1];
            --at;
        }
        to[at] = moving;
    }
}

void sortPlayers(RankOrder order, bool lastValues, const PlayerRecord* records, const std::uint8_t* from,
                 std::uint8_t* to, int count) {
    std::int64_t keys[maxPlayers];
    for (int i = 0; i < count; ++i) {
        keys[from[i]] = keyOf(order, lastValues, records[from[i]]);
    }
    sortSlots(keys, from, to, count);
}
