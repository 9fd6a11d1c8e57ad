// The three ranking tables, by ID, by planets owned and by production.
#pragma once

// Writes the three tables, each in its own order, and closes both report
// files, the plain one first.
void writeRankings();
