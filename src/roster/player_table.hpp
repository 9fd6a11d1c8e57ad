// The table of at most 20 empires and the totals of their current values.
#pragma once

#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstdint>

struct PlayerRecord {
    std::uint8_t id;
    Text name;
    std::int32_t productionCurrent;
    std::int32_t productionLast;
    std::int16_t planetsCurrent;
    std::int16_t planetsLast;
    std::uint8_t alive;
};

// Slots 0 to count - 1 are in use, without gaps.
struct PlayerTable {
    PlayerRecord slots[maxPlayers];
    std::uint8_t count;
};

extern PlayerTable playerTable;
// Summed in 64 bits: hexadecimal listing values can overflow 32.
extern std::int64_t totalPlanets;
extern std::int64_t totalProduction;

void initPlayerTable();
void computeTotals();
