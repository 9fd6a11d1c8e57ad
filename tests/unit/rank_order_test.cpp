// The three orderings of the player table.
#include "roster/rank_order.hpp"

#include "files.hpp"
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
        initPlayerTable();
        playerTable.count = static_cast<std::uint8_t>(c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            PlayerRecord& r = playerTable.slots[i];
            r.id = static_cast<std::uint8_t>(c.rows[i][0]);
            r.planetsCurrent = static_cast<std::int16_t>(c.rows[i][1]);
            r.productionCurrent = c.rows[i][2];
            r.name = textOf(std::to_string(i).c_str());
            r.planetsLast = static_cast<std::int16_t>(100 + i);
            r.productionLast = static_cast<std::int32_t>(1000 + i);
            r.alive = static_cast<std::uint8_t>(i % 2);
        }
        auto order = [] {
            std::vector<int> positions;
            for (int slot = 0; slot < playerTable.count; ++slot) {
                const PlayerRecord& r = playerTable.slots[slot];
                int original = std::stoi(str(r.name));
                // Every field moved with its record.
                EXPECT_EQ(r.planetsLast, 100 + original);
                EXPECT_EQ(r.productionLast, 1000 + original);
                EXPECT_EQ(r.alive, original % 2);
                positions.push_back(original);
            }
            return positions;
        };
        sortPlayers(RankOrder::byId);
        EXPECT_EQ(order(), c.byId) << c.name;
        sortPlayers(RankOrder::byPlanets);
        EXPECT_EQ(order(), c.thenByPlanets) << c.name;
        sortPlayers(RankOrder::byProduction);
        EXPECT_EQ(order(), c.thenByProduction) << c.name;
    }
}

} // namespace
