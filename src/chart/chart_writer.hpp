// One chart of the game's course as inline SVG, with its legend.
#pragma once

#include "chart/chart_data.hpp"
#include "history/history_turn.hpp"
#include "io/file/text_file.hpp"

// Writes the chart of the gathered course, its scale settled; this run's
// turn, when it adds one, is labelled with its own title.
void writeChart(TextFile& file, ChartMetric metric, const HistoryTurn& historyTurn);
