// The table of at most 20 empires.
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

// Every slot empty and alive, none in use.
void initPlayerTable(PlayerTable& playerTable);
// The slot as an unused one is: no name, no values, alive.
void emptySlot(PlayerRecord& record);
