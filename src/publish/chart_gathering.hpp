// Gathering the charts' courses: the frame of a chart over some turns, a
// point of an empire's course, and the scales that the values settle.
#pragma once

#include "publish/chart_data.hpp"

// Starts the charts over turns turns for empires empires: no point seen,
// labels on the first and the last turn and evenly between, each point
// showing its own turn until a turn's title says otherwise. The names and
// IDs are the caller's to fill.
void startCharts(int turns, int empires);
// Notes an empire's values and places at a turn; a later turn of the same
// point takes its place. The last formTurns turns' places are kept apart.
void noteCourse(int empire, int turn, bool alive, std::int32_t planets, std::int32_t production,
                int planetRank, int productionRank);
// Keeps the title of a turn the axis labels.
void keepLabelTitle(int turn, const HistoryField& title);
// Widens both value scales to whole steps, once every point is noted.
void settleCharts();
// The places within one turn of count rows (at most maxTurnRows), by the
// tables' own ordering: more planets first, ties in row order (a turn's
// rows are in ID order); more production first, ties in planet order.
void placeTurnRows(const std::int32_t* planets, const std::int32_t* production, int count,
                   std::uint8_t* planetPlace, std::uint8_t* productionPlace);
