// The three orderings of the player table.
#include "roster/rank_order.hpp"

#include "roster/player_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case lists (id, planets, production) rows in slot order and the
// expected slot order, by the rows' original positions, after each ordering.
struct OrderCase {
    const char* name;
    std::vector<std::vector<int>> rows;
    std::vector<int> byId;
    std::vector<int> thenByPlanets;
    std::vector<int> thenByProduction;
};

TEST(RankOrder, OrdersAreStableAndBreakTiesByThePreviousOrder) {
    const OrderCase cases[] = {
        {"empty", {}, {}, {}, {}},
        {"one", {{5, 1, 1}}, {0}, {0}, {0}},
        {"already ordered", {{1, 9, 9}, {2, 5, 5}, {3, 1, 1}}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
        {"equal ids keep slot order", {{2, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 0, 2}, {1, 0, 2}, {1, 0, 2}},
        {"unsigned ids", {{200, 0, 0}, {100, 0, 0}, {0, 0, 0}}, {2, 1, 0}, {2, 1, 0}, {2, 1, 0}},
        {"planet ties by id", {{3, 5, 1}, {1, 5, 2}, {2, 7, 3}}, {1, 2, 0}, {2, 1, 0}, {2, 1, 0}},
        {"production ties by planets", {{1, 2, 50}, {2, 9, 50}, {3, 4, 60}}, {0, 1, 2}, {1, 2, 0}, {2, 1, 0}},
        {"negatives rank last", {{1, -1, -5}, {2, 0, 0}, {3, 1, 1}}, {0, 1, 2}, {2, 1, 0}, {2, 1, 0}},
        {"full 32-bit production",
         {{1, 0, 65535}, {2, 0, 65536}, {3, 0, 70000}},
         {0, 1, 2},
         {0, 1, 2},
         {2, 1, 0}},
    };
    for (const OrderCase& c : cases) {
        PlayerRecord records[maxPlayers] = {};
        int count = static_cast<int>(c.rows.size());
        std::uint8_t slots[maxPlayers];
        for (int i = 0; i < count; ++i) {
            PlayerRecord& r = records[i];
            r.id = static_cast<std::uint8_t>(c.rows[static_cast<std::size_t>(i)][0]);
            r.planetsCurrent = static_cast<std::int16_t>(c.rows[static_cast<std::size_t>(i)][1]);
            r.productionCurrent = c.rows[static_cast<std::size_t>(i)][2];
            // The last values order the other way round, so an order that
            // took them instead would show.
            r.planetsLast = static_cast<std::int16_t>(-r.planetsCurrent);
            r.productionLast = -r.productionCurrent;
            slots[i] = static_cast<std::uint8_t>(i);
        }
        std::uint8_t byId[maxPlayers];
        std::uint8_t byPlanets[maxPlayers];
        std::uint8_t byProduction[maxPlayers];
        // Each table's order starts from the one before, as the tables do.
        sortPlayers(RankOrder::byId, false, records, slots, byId, count);
        sortPlayers(RankOrder::byPlanets, false, records, byId, byPlanets, count);
        sortPlayers(RankOrder::byProduction, false, records, byPlanets, byProduction, count);
        auto list = [count](const std::uint8_t* order) {
            return std::vector<int>(order, order + count);
        };
        EXPECT_EQ(list(byId), c.byId) << c.name;
        EXPECT_EQ(list(byPlanets), c.thenByPlanets) << c.name;
        EXPECT_EQ(list(byProduction), c.thenByProduction) << c.name;
        // The records do not move.
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(records[i].id, c.rows[static_cast<std::size_t>(i)][0]) << c.name;
        }
    }
}

} // namespace
