// Gathering the charts' courses: the frame of a chart over some turns, the
// rows of each turn paired with the empires they belong to, a point of an
// empire's course, and the scales that the values settle. The page's charts
// (from the history) and the site's (from the archive of its turns) both
// find an empire's course here.
#pragma once

#include "chart/chart_data.hpp"

// Starts the charts over turns turns for empires empires: no point seen,
// labels on the first and the last turn and evenly between, each point
// showing its own turn until a turn's title says otherwise. The names and
// IDs are the caller's to fill.
void startCharts(int turns, int empires);
// Notes an empire's values and places at a turn; a later turn of the same
// point takes its place. The last formTurns turns' places are kept apart.
void noteCourse(int empire, int turn, bool alive, std::int32_t planets, std::int32_t production,
                int planetRank, int productionRank);
// A row of a turn as the courses take it: its empire, its values and its
// places within the turn.
struct CourseRow {
    EmpireKey key;
    bool alive;
    std::int32_t planets;
    std::int32_t production;
    std::uint8_t planetRank;
    std::uint8_t productionRank;
};
// Pairs the rows of one turn (at most maxTurnRows) with empires (at most
// maxTurnRows), each empire with one row at most: first each row with an
// empire of its name and its ID, then each row left with an empire of its
// name left, both in their order, so that an empire whose ID the rows
// change (0 in a turn its listing lacks it) keeps its course while two
// empires of one name keep theirs apart. empireOfRow gets each row's
// empire, or -1.
void pairRows(const EmpireKey* rows, int rowCount, const EmpireKey* empires, int empireCount,
              int* empireOfRow);
// Notes a turn's rows (at most maxTurnRows) on the courses of the charted
// empires (charts.keys) they pair with; a charted empire without an ID of
// its own takes the last non-zero one of its rows.
void noteTurnCourses(int turn, const CourseRow* rows, int count);
// Keeps the title of a turn the axis labels.
void keepLabelTitle(int turn, const HistoryField& title);
// Widens both value scales to whole steps, once every point is noted.
void settleCharts();
// The places within one turn of count rows (at most maxTurnRows), by the
// tables' own ordering: more planets first, ties in row order (a turn's
// rows are in ID order); more production first, ties in planet order.
void placeTurnRows(const std::int32_t* planets, const std::int32_t* production, int count,
                   std::uint8_t* planetPlace, std::uint8_t* productionPlace);
