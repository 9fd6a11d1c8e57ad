// The tooltips of a chart: the words of a line's, and the turns': a hover
// target over the plot's height at each point, its tooltip listing the
// empires of that turn in the chart's order with their places and values.
#pragma once

#include "io/file/text_file.hpp"

// "123 planets, rank 2" and the like: what the chart shows of an empire at
// a point, for its line's tooltip.
void writeValueWords(TextFile& file, int empire, int point);
// Writes them for a game of up to 100 turns (the plot's settled first).
void writeTurnColumns(TextFile& file);
