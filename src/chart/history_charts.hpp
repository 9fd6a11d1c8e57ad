// Two charts of the game's course for the web page, planets and production
// over the turns, as inline SVG: one polyline per empire from the first
// turn on, numbered at its end and named in a legend.
#pragma once

#include "history/history_turn.hpp"
#include "io/file/text_file.hpp"
#include "roster/standings.hpp"

// Gathers the charts' courses from the history's rows (replayHistoryRows)
// and this run's turn, for the ranked empires; false when the history had
// to be read again and could not be.
bool gatherHistoryCharts(const Standings& standings, const HistoryState& history);
// The charts from the courses gathered in charts (charts.own's bold, when
// it is set), without reading the history.
void writeCourseCharts(TextFile& file, const HistoryTurn& historyTurn);
