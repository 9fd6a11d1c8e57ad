// The orders of the three ranking tables: by ID, by planets owned, by
// production points.
#pragma once

#include "roster/player_table.hpp"

#include <cstdint>

enum class RankOrder : std::uint8_t { byId, byPlanets, byProduction };

// Orders the slot numbers in from (count of them) by their keys (keys[slot]),
// the largest first, into to. Stable: slots with equal keys keep the order
// given, so the order given settles every tie.
void sortSlots(const std::int64_t* keys, const std::uint8_t* from, std::uint8_t* to, int count);

// The same for records: the slots in from ordered by this run's values or
// by the last values of the records (the lowest ID first, the most planets
// first, the most production first), into to. The records do not move.
void sortPlayers(RankOrder order, bool lastValues, const PlayerRecord* records, const std::uint8_t* from,
                 std::uint8_t* to, int count);
