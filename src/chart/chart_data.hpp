// The course of the game as the page's charts draw it: each empire's
// values and places at each point, gathered from the history and this run.
#pragma once

#include "history/history_file.hpp"
#include "support/limits.hpp"

#include <cstdint>

// What a chart shows: the place by planets (1 at the top), planets,
// production points, or (on an empire's page) the place by production.
enum class ChartMetric : std::uint8_t { planetRank, planets, production, productionRank };
inline constexpr int chartMetrics = 4;

inline bool isRankMetric(ChartMetric metric) {
    return metric == ChartMetric::planetRank || metric == ChartMetric::productionRank;
}

// An empire as the history's rows give it: its name, as a number that
// stands for the name's bytes (one number for each name, -1 for a name the
// charts do not know), and its ID.
struct EmpireKey {
    int name;
    int id;
};

struct Course {
    bool seen[maxPoints];
    bool alive[maxPoints];
    std::int32_t planets[maxPoints];
    std::int32_t production[maxPoints];
    std::uint8_t planetRank[maxPoints];
    std::uint8_t productionRank[maxPoints];
};

struct Charts {
    // How many times the charts were started, so that what was drawn of
    // them once (chart_writer.hpp) is known to be of the charts at hand.
    unsigned started;
    // Each line carries its empire's ID as a class, for the site's marks.
    bool marked;
    // The empire whose page draws the charts, bold over the others drawn
    // faint; -1 on a turn's page.
    int own;
    int turns;
    int points;
    int empires;
    HistoryField names[maxPlayers];
    // The empire each line draws: its name's number and its own ID (0 for
    // none), which the rows of each turn are paired with.
    EmpireKey keys[maxPlayers];
    Course courses[maxPlayers];
    // Each empire's ID: its own, or the last non-zero one of its rows.
    int ids[maxPlayers];
    // The last place any empire held, for the rank chart's scale.
    int lowestRank;
    // The scale of the value charts: from low to high in steps.
    std::int64_t low[chartMetrics];
    std::int64_t high[chartMetrics];
    std::int64_t step[chartMetrics];
    // The turn number each point shows: the game's own from its turn's
    // title, else the turn's place in the history.
    int shownTurn[maxPoints];
    // Each empire's places by planets and by production over the last
    // formTurns turns, the charts' last turn last; 0 for a turn without its
    // row.
    std::uint8_t formPlanetRank[maxPlayers][formTurns];
    std::uint8_t formProductionRank[maxPlayers][formTurns];
    // The turns the x axis labels, and their titles.
    int labelled[labelTurns + 2];
    int labelCount;
    HistoryField titles[labelTurns + 2];
};

extern Charts charts;

// The point a turn falls on.
int pointOf(int turn);

// The value a chart draws for an empire at a point.
std::int64_t valueAt(ChartMetric metric, int empire, int point);
// The place that goes with it (by planets, or by production).
int rankAt(ChartMetric metric, int empire, int point);
