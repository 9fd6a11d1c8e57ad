// Puts the player table in the order of one of the three ranking tables.
#pragma once

#include "roster/player_table.hpp"

#include <cstdint>

enum class RankOrder : std::uint8_t { byId, byPlanets, byProduction };

// Stable: records with equal keys are never exchanged, so the order left by
// the previous call settles every tie.
void sortPlayers(RankOrder order);

// The same stable order without moving records: the slot numbers in from
// (count of them), ordered by this run's values or by the last values of
// the records, into to.
void orderSlots(RankOrder order, bool lastValues, const PlayerRecord* records, const std::uint8_t* from,
                std::uint8_t* to, int count);
