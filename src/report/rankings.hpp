// The three ranking tables, by ID, by planets owned and by production.
#pragma once

// Writes the three tables, each in its own order, to the open report files
// and the console.
void writeRankings();
