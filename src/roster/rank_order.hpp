// Puts the player table in the order of one of the three ranking tables.
#pragma once

#include <cstdint>

enum class RankOrder : std::uint8_t { byId, byPlanets, byProduction };

// Stable: records with equal keys are never exchanged, so the order left by
// the previous call settles every tie.
void sortPlayers(RankOrder order);
