// One chart of the game's course as inline SVG, with its legend.
#pragma once

#include "chart/chart_data.hpp"
#include "history/history_turn.hpp"
#include "io/file/text_file.hpp"

// Writes the chart of the gathered course, its scale settled; this run's
// turn, when it adds one, is labelled with its own title.
void writeChart(TextFile& file, ChartMetric metric, const HistoryTurn& historyTurn);
// Draws the charts as they stand, on no empire's page, for the pages that
// draw the same charts again (a turn's page and its empires'): until the
// charts are started anew, writeChart copies what was drawn with the same
// history turn, each line's class filled in for the page. A chart too big to
// keep is drawn each time.
void drawChartsOnce(const HistoryTurn& historyTurn);
