// The charts' courses: their one record, what a point of them shows, and
// their gathering, from the history or from the archive of its turns.
#include "chart/chart_gathering.hpp"

#include "chart/chart_scale.hpp"
#include "roster/rank_order.hpp"

#include <cstring>

namespace {

// The range only ever grows, so the order in which values come does not matter.
void widen(int metric, std::int64_t value) {
    charts.low[metric] = value < charts.low[metric] ? value : charts.low[metric];
    charts.high[metric] = value > charts.high[metric] ? value : charts.high[metric];
}

// Widens the chart's range to whole steps: from 0 (or below it, for
// negative values) to the first step at or above the highest value.
void settleScale(int metric) {
    // With a step of 20, a range of -35 to 130 becomes -40 to 140: (35 + 19) / 20 is 2 steps below
    // zero, (130 + 19) / 20 is 7 above. The low end is negated before the division because integer
    // division cuts towards zero and would otherwise round it the wrong way.
    std::int64_t step = roundStep(charts.high[metric] - charts.low[metric]);
    charts.step[metric] = step;
    charts.low[metric] = charts.low[metric] < 0 ? -((-charts.low[metric] + step - 1) / step) * step : 0;
    charts.high[metric] = (charts.high[metric] + step - 1) / step * step;
}

} // namespace

Charts charts;

// Does not look at seen: for a point without a row it gives whatever the course last held there,
// so seen has to be checked first.
std::int64_t valueAt(ChartMetric metric, int empire, int point) {
    const Course& course = charts.courses[empire];
    switch (metric) {
    case ChartMetric::planetRank:
        return course.planetRank[point];
    case ChartMetric::planets:
        return course.planets[point];
    case ChartMetric::production:
        return course.production[point];
    case ChartMetric::productionRank:
        return course.productionRank[point];
    }
    return 0;
}

int rankAt(ChartMetric metric, int empire, int point) {
    const Course& course = charts.courses[empire];
    // A value chart takes the place by its own measure: production goes with the place by
    // production, planets with the place by planets.
    bool production = metric == ChartMetric::production || metric == ChartMetric::productionRank;
    return production ? course.productionRank[point] : course.planetRank[point];
}

int pointOf(int turn) {
    // Up to maxPoints turns, each turn has its own point, turn 1 at 0. Beyond that, turns share
    // points: with 1000 turns on 400 points, turn 500 falls on 499 * 400 / 1000 = 199 and turn
    // 1000 on 399, the last. The product is taken in long long so that it cannot overflow.
    return static_cast<int>(static_cast<long long>(turn - 1) * charts.points / charts.turns);
}

// Comes before any row or title is noted, with at least one turn, as pointOf divides by the count.
// It leaves names, keys, ids, own and marked as they are; keys in particular must be set before
// noteTurnCourses pairs rows with them.
void startCharts(int turns, int empires) {
    ++charts.started;
    charts.turns = turns;
    charts.points = charts.turns < maxPoints ? charts.turns : maxPoints;
    charts.empires = empires;
    charts.lowestRank = 1;
    for (int metric = 0; metric < chartMetrics; ++metric) {
        // Starting from 0 to 1 keeps zero on the scale and the range at least 1 wide, even if
        // every value is 0.
        charts.low[metric] = 0;
        charts.high[metric] = 1;
    }
    for (int empire = 0; empire < empires; ++empire) {
        // Only the flags are cleared; the values of an earlier start stay in the course until
        // noteCourse overwrites them.
        std::memset(charts.courses[empire].seen, 0, sizeof charts.courses[empire].seen);
        std::memset(charts.formPlanetRank[empire], 0, sizeof charts.formPlanetRank[empire]);
        std::memset(charts.formProductionRank[empire], 0, sizeof charts.formProductionRank[empire]);
    }
    // Rounded up so that the loop sets at most labelTurns labels. If labelTurns were 10, 24 turns
    // would give a step of 3 and the labels 1, 4, ... 22; the last turn, 24, is then added after
    // the loop.
    int step = (charts.turns + labelTurns - 1) / labelTurns;
    charts.labelCount = 0;
    for (int turn = 1; turn <= charts.turns; turn += step) {
        charts.labelled[charts.labelCount] = turn;
        charts.titles[charts.labelCount++].length = 0;
    }
    if (charts.labelled[charts.labelCount - 1] != charts.turns) {
        charts.labelled[charts.labelCount] = charts.turns;
        charts.titles[charts.labelCount++].length = 0;
    }
    for (int point = 0; point < charts.points; ++point) {
        charts.shownTurn[point] = point + 1;
    }
}

void noteCourse(int empire, int turn, bool alive, std::int32_t planets, std::int32_t production,
                int planetRank, int productionRank) {
    // When turns share a point, the last one noted stands, so turns noted in order leave the
    // latest at each point.
    int point = pointOf(turn);
    Course& course = charts.courses[empire];
    course.seen[point] = true;
    course.alive[point] = alive;
    course.planets[point] = planets;
    course.production[point] = production;
    course.planetRank[point] = static_cast<std::uint8_t>(planetRank);
    course.productionRank[point] = static_cast<std::uint8_t>(productionRank);
    // The form is kept by turn, not by point, so it stays exact when the chart is thinned. The
    // last turn (back 0) goes to the last place, formTurns - 1, the one before it just ahead;
    // older turns are passed over.
    int back = charts.turns - turn;
    if (back >= 0 && back < formTurns) {
        charts.formPlanetRank[empire][formTurns - 1 - back] = static_cast<std::uint8_t>(planetRank);
        charts.formProductionRank[empire][formTurns - 1 - back] = static_cast<std::uint8_t>(productionRank);
    }
    // A value still counts for the scale when a later turn on the same point replaces it.
    widen(static_cast<int>(ChartMetric::planets), planets);
    widen(static_cast<int>(ChartMetric::production), production);
    charts.lowestRank = planetRank > charts.lowestRank ? planetRank : charts.lowestRank;
}

namespace {

// The first empire not yet taken of the row's name, and of its ID too when
// sameId is set; -1 for none.
int freeEmpireOf(const EmpireKey& row, const EmpireKey* empires, int count, const bool* taken, bool sameId) {
    for (int empire = 0; empire < count; ++empire) {
        const EmpireKey& key = empires[empire];
        if (!taken[empire] && key.name == row.name && (!sameId || key.id == row.id)) {
            return empire;
        }
    }
    return -1;
}

} // namespace

// Exact matches of name and ID are settled first, then the rows left over go by name alone. Take
// rows with IDs 0 and 7 and empires with IDs 7 and 9, all of one name: the second row gets the
// first empire, then the first row gets the other. In a single pass by name, the first row would
// take the empire that belongs to the second.
void pairRows(const EmpireKey* rows, int rowCount, const EmpireKey* empires, int empireCount,
              int* empireOfRow) {
    bool taken[maxTurnRows] = {};
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < rowCount; ++row) {
            if (pass == 0) {
                // Set before the test below reads it; a row with an unknown name or no free empire
                // keeps -1.
                empireOfRow[row] = -1;
            }
            if (empireOfRow[row] >= 0 || rows[row].name < 0) {
                continue;
            }
            int empire = freeEmpireOf(rows[row], empires, empireCount, taken, pass == 0);
            if (empire >= 0) {
                taken[empire] = true;
                empireOfRow[row] = empire;
            }
        }
    }
}

void noteTurnCourses(int turn, const CourseRow* rows, int count) {
    // Set whole, though only count entries are used: an optimiser cannot
    // always see that.
    EmpireKey keys[maxTurnRows] = {};
    int empireOf[maxTurnRows];
    for (int i = 0; i < count; ++i) {
        keys[i] = rows[i].key;
    }
    pairRows(keys, count, charts.keys, charts.empires, empireOf);
    for (int i = 0; i < count; ++i) {
        int empire = empireOf[i];
        // A row that no charted empire matches is left out of the charts and of their scale.
        if (empire < 0) {
            continue;
        }
        const CourseRow& row = rows[i];
        // An empire without an ID of its own shows the last non-zero one found. Only ids changes,
        // not keys, so the pairing of later turns stays the same.
        if (charts.keys[empire].id == 0 && row.key.id != 0) {
            charts.ids[empire] = row.key.id;
        }
        noteCourse(empire, turn, row.alive, row.planets, row.production, row.planetRank, row.productionRank);
    }
}

void keepLabelTitle(int turn, const HistoryField& title) {
    // Titles of turns without a label are dropped, so this may be called for any turn once
    // startCharts has chosen the labels.
    for (int i = 0; i < charts.labelCount; ++i) {
        if (charts.labelled[i] == turn) {
            charts.titles[i] = title;
        }
    }
}

// Comes after the last row is noted, since a later value could fall outside the settled steps. The
// rank charts have no range here; they go by lowestRank.
void settleCharts() {
    settleScale(static_cast<int>(ChartMetric::planets));
    settleScale(static_cast<int>(ChartMetric::production));
}

void placeTurnRows(const std::int32_t* planets, const std::int32_t* production, int count,
                   std::uint8_t* planetPlace, std::uint8_t* productionPlace) {
    // Set whole, though only count entries are used: an optimiser cannot
    // always see that.
    std::uint8_t rows[maxTurnRows] = {};
    std::int64_t keys[maxTurnRows] = {};
    std::uint8_t byPlanets[maxTurnRows] = {};
    std::uint8_t byProduction[maxTurnRows] = {};
    for (int i = 0; i < count; ++i) {
        rows[i] = static_cast<std::uint8_t>(i);
        keys[i] = planets[i];
    }
    sortSlots(keys, rows, byPlanets, count);
    // The keys are again set by row number, not by place in byPlanets, though that order is what
    // the second sort is given.
    for (int i = 0; i < count; ++i) {
        keys[i] = production[i];
    }
    sortSlots(keys, byPlanets, byProduction, count);
    // Turns each order into places: if byPlanets holds 2, 0, 1, row 2 gets place 1, row 0 place 2
    // and row 1 place 3. Rows with equal values still get different places.
    for (int place = 0; place < count; ++place) {
        planetPlace[byPlanets[place]] = static_cast<std::uint8_t>(place + 1);
        productionPlace[byProduction[place]] = static_cast<std::uint8_t>(place + 1);
    }
}
