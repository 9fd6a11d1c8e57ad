// The three ranking tables, by ID, by planets owned and by production.
#pragma once

#include "roster/standings.hpp"

// Writes the three tables, each in its order from the run's ranking, to the
// open report files and the console.
void writeRankings(const Standings& ranking);
