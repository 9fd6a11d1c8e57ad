// Places and movement for the published page and document: the current
// places follow the tables, the last places the same rules on last values.
#include "chart/chart_scale.hpp"
#include "roster/standings.hpp"

#include "files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills small rosters from tables of literal values, ranks each with rankStandings and compares
// the places slot by slot, then checks rankMovement and roundStep on plain numbers. An empire's
// position in its case is its roster slot, and each expected list is indexed by the same slot, so
// the order of a row matters. The alive flag defaults to 1, so a row can leave it out.
struct Empire {
    int id;
    int planets;
    int planetsLast;
    int production;
    int productionLast;
    int alive = 1;
};

// Places by slot, as planets / production / last planets / last production.
struct Places {
    std::vector<int> planets;
    std::vector<int> production;
    std::vector<int> lastPlanets; // 0: new, no last place
    std::vector<int> lastProduction;
};

// Each list in places must have one entry per empire, since whole vectors are compared and a
// missing entry fails like a wrong one.
struct Case {
    const char* name;
    std::vector<Empire> empires; // slot order
    int loaded;                  // the first slots came from the index
    Places places;
};

TEST(Standings, PlacesFollowTheTablesAndLastValues) {
    // In the first case slot 2 leads with 9 planets, and the tie at 5 goes to ID 1 in slot 1
    // before ID 3 in slot 0, giving {3, 2, 1}. The last case has ID 2 ahead on planets with
    // production level, so a tie broken by ID would show there as {1, 2}.
    const Case cases[] = {
        {"ties by ID, last turn too",
         {{3, 5, 2, 50, 10}, {1, 5, 2, 50, 10}, {2, 9, 1, 40, 20}},
         3,
         {{3, 2, 1}, {2, 1, 3}, {2, 1, 3}, {3, 2, 1}}},
        {"a new empire has no last place and takes none from others",
         {{1, 10, 10, 100, 100}, {2, 5, 5, 50, 50}, {3, 20, 20, 200, 200}},
         2,
         {{2, 3, 1}, {2, 3, 1}, {1, 2, 0}, {1, 2, 0}}},
        {"an empire absent from the listing falls to the bottom",
         {{1, 0, 30, 0, 300}, {2, 10, 10, 100, 100}},
         2,
         {{2, 1}, {2, 1}, {1, 2}, {1, 2}}},
        {"a dead empire is placed like any other",
         {{1, 0, 4, 0, 40, 0}, {2, 3, 3, 30, 30, 1}},
         2,
         {{2, 1}, {2, 1}, {1, 2}, {1, 2}}},
        {"production ties follow the planet order",
         {{1, 2, 2, 50, 50}, {2, 9, 9, 50, 50}},
         2,
         {{2, 1}, {2, 1}, {2, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        // Starts zeroed for each case, so no slot or count carries over from the case before.
        Roster roster{};
        PlayerTable& table = roster.playerTable;
        table.count = static_cast<std::uint8_t>(c.empires.size());
        for (std::size_t slot = 0; slot < c.empires.size(); ++slot) {
            const Empire& e = c.empires[slot];
            PlayerRecord& r = table.slots[slot];
            r.id = static_cast<std::uint8_t>(e.id);
            r.name = textOf(("E" + std::to_string(e.id)).c_str());
            r.planetsCurrent = static_cast<std::int16_t>(e.planets);
            r.planetsLast = static_cast<std::int16_t>(e.planetsLast);
            r.productionCurrent = e.production;
            r.productionLast = e.productionLast;
            r.alive = static_cast<std::uint8_t>(e.alive);
        }
        // Slots from this count on are new: with 2 loaded of 3, slot 2 must show 0 in both last
        // lists.
        roster.loadedCount = c.loaded;
        Standings standings = rankStandings(roster);
        Places seen;
        for (int slot = 0; slot < table.count; ++slot) {
            seen.planets.push_back(standings.planetsRank[slot]);
            seen.production.push_back(standings.productionRank[slot]);
            // The rank stored for a new slot is never looked at; only its isNew flag counts here.
            seen.lastPlanets.push_back(standings.isNew[slot] ? 0 : standings.lastPlanetsRank[slot]);
            seen.lastProduction.push_back(standings.isNew[slot] ? 0 : standings.lastProductionRank[slot]);
        }
        EXPECT_EQ(seen.planets, c.places.planets) << c.name;
        EXPECT_EQ(seen.production, c.places.production) << c.name;
        EXPECT_EQ(seen.lastPlanets, c.places.lastPlanets) << c.name;
        EXPECT_EQ(seen.lastProduction, c.places.lastProduction) << c.name;
    }
}

// The current place comes first and the last place second: from 3 up to 1 is 3 - 1 = 2, and a fall
// is negative.
TEST(Standings, MovementCountsPlacesGained) {
    EXPECT_EQ(rankMovement(1, 3), 2);
    EXPECT_EQ(rankMovement(4, 3), -1);
    EXPECT_EQ(rankMovement(2, 2), 0);
}

} // namespace

// The charts' steps: round, and about four of them to the highest value.
TEST(ChartScale, StepsAreRoundAndAboutFourToTheTop) {
    // In each row the step is the smallest round one whose fourfold reaches the span: 8 fits 4 *
    // 2, but 9 needs 5. The last span is 4294967294, beyond 32-bit signed range, hence the 64-bit
    // fields.
    const struct {
        std::int64_t span;
        std::int64_t step;
    } cases[] = {{1, 1},          {4, 1},
                 {5, 2},          {8, 2},
                 {9, 5},          {20, 5},
                 {29, 10},        {40, 10},
                 {41, 20},        {100, 25},
                 {11876, 5000},   {2969 * 4, 5000},
                 {100000, 25000}, {2147483647LL * 2, 2000000000}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundStep(c.span), c.step) << c.span;
    }
}
