// One chart of the game's course as inline SVG, with its legend.
#pragma once

#include "history/history_turn.hpp"
#include "io/text_file.hpp"
#include "publish/chart_data.hpp"

// Writes the chart of the gathered course, its scale settled; this run's
// turn, when it adds one, is labelled with its own title.
void writeChart(TextFile& file, ChartMetric metric, const HistoryTurn& historyTurn);
