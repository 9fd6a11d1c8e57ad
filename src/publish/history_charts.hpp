// Two charts of the game's course for the web page, planets and production
// over the turns, as inline SVG: one polyline per empire from the first
// turn on, numbered at its end and named in a legend.
#pragma once

#include "io/text_file.hpp"

// Writes both charts from the history at path and this run's turn; false
// when the history cannot be read.
bool writeHistoryCharts(TextFile& file, const Text& path);
