// The charts of the game's course for the web page: the rows of the
// history and this run's turn gathered into each empire's course.
#include "publish/history_charts.hpp"

#include "history/history_turn.hpp"
#include "publish/chart_data.hpp"
#include "publish/chart_scale.hpp"
#include "publish/chart_writer.hpp"
#include "publish/published_text.hpp"
#include "roster/rank_order.hpp"
#include "roster/standings.hpp"
#include "support/code_page.hpp"
#include "support/game_turn.hpp"

#include <cstring>

Charts charts;

namespace {

// The rows of the turn being read, for the places within it; a turn holds
// the empires of its table, in ID order.
struct TurnRows {
    int turn;
    int count;
    std::int32_t planets[maxTurnRows];
    std::int32_t production[maxTurnRows];
    bool alive[maxTurnRows];
    // The charted empire of each row, or -1.
    int empire[maxTurnRows];
};
TurnRows turnRows;

void widen(int metric, std::int64_t value) {
    charts.low[metric] = value < charts.low[metric] ? value : charts.low[metric];
    charts.high[metric] = value > charts.high[metric] ? value : charts.high[metric];
}

void note(int empire, int turn, bool alive, std::int32_t planets, std::int32_t production, int planetRank,
          int productionRank) {
    int point = pointOf(turn);
    Course& course = charts.courses[empire];
    course.seen[point] = true;
    course.alive[point] = alive;
    course.planets[point] = planets;
    course.production[point] = production;
    course.planetRank[point] = static_cast<std::uint8_t>(planetRank);
    course.productionRank[point] = static_cast<std::uint8_t>(productionRank);
    widen(static_cast<int>(ChartMetric::planets), planets);
    widen(static_cast<int>(ChartMetric::production), production);
    charts.lowestRank = planetRank > charts.lowestRank ? planetRank : charts.lowestRank;
}

// The places of the turn's charted empires, by the tables' own ordering:
// more planets first, ties in ID order (the turn's row order); more
// production first, ties in planet order.
void closeTurn() {
    std::uint8_t rows[maxTurnRows];
    std::int64_t keys[maxTurnRows];
    std::uint8_t byPlanets[maxTurnRows];
    std::uint8_t byProduction[maxTurnRows];
    for (int i = 0; i < turnRows.count; ++i) {
        rows[i] = static_cast<std::uint8_t>(i);
        keys[i] = turnRows.planets[i];
    }
    sortSlots(keys, rows, byPlanets, turnRows.count);
    for (int i = 0; i < turnRows.count; ++i) {
        keys[i] = turnRows.production[i];
    }
    sortSlots(keys, byPlanets, byProduction, turnRows.count);
    int planetPlace[maxTurnRows];
    int productionPlace[maxTurnRows];
    for (int place = 0; place < turnRows.count; ++place) {
        planetPlace[byPlanets[place]] = place + 1;
        productionPlace[byProduction[place]] = place + 1;
    }
    for (int i = 0; i < turnRows.count; ++i) {
        if (turnRows.empire[i] >= 0) {
            note(turnRows.empire[i], turnRows.turn, turnRows.alive[i], turnRows.planets[i],
                 turnRows.production[i], planetPlace[i], productionPlace[i]);
        }
    }
    turnRows.count = 0;
}

void keepTitle(int turn, const HistoryField& title) {
    for (int i = 0; i < charts.labelCount; ++i) {
        if (charts.labelled[i] == turn) {
            charts.titles[i] = title;
        }
    }
}

int chartedEmpire(const HistoryRow& row) {
    for (int empire = 0; empire < charts.empires; ++empire) {
        const HistoryField& name = charts.names[empire];
        if (name.length == row.name.length &&
            std::memcmp(name.bytes, row.name.bytes, static_cast<std::size_t>(name.length)) == 0) {
            return empire;
        }
    }
    return -1;
}

void visitRow(const HistoryRow& row, void* context) {
    const Standings& standings = *static_cast<const Standings*>(context);
    // Only the turns before this one have a place on the charts.
    if (row.turn < 1 || row.turn > charts.turns) {
        return;
    }
    if (row.turn != turnRows.turn) {
        closeTurn();
        turnRows.turn = row.turn;
        keepTitle(row.turn, row.title);
        // The last turn of a point's stretch stands for it.
        charts.shownTurn[pointOf(row.turn)] = shownTurnOf(row.turn, row.title.bytes, row.title.length);
    }
    int empire = chartedEmpire(row);
    if (empire >= 0) {
        bool ownId = standings.empires[standings.byId[empire]].id != 0;
        charts.ids[empire] = !ownId && row.id != 0 ? row.id : charts.ids[empire];
    }
    if (turnRows.count < maxTurnRows) {
        turnRows.planets[turnRows.count] = row.planets;
        turnRows.production[turnRows.count] = row.production;
        turnRows.alive[turnRows.count] = row.alive;
        turnRows.empire[turnRows.count++] = empire;
    }
}

void prepare(const Standings& standings, const HistoryTurn& historyTurn) {
    charts.turns = historyTurn.chartedTurns;
    charts.points = charts.turns < maxPoints ? charts.turns : maxPoints;
    charts.empires = standings.count;
    charts.lowestRank = 1;
    for (int metric = 0; metric < chartMetrics; ++metric) {
        charts.low[metric] = 0;
        charts.high[metric] = 1;
    }
    for (int empire = 0; empire < charts.empires; ++empire) {
        const Text& name = standings.empires[standings.byId[empire]].name;
        int length = lengthWithoutTrailingBlanks(name);
        charts.names[empire].length =
            toShownUtf8(name.bytes, length, charts.names[empire].bytes, historyFieldCapacity);
        charts.ids[empire] = standings.empires[standings.byId[empire]].id;
        std::memset(charts.courses[empire].seen, 0, sizeof charts.courses[empire].seen);
    }
    // Labels on the first and the last turn and evenly between.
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
    turnRows.turn = 0;
    turnRows.count = 0;
}

// Widens the chart's range to whole steps: from 0 (or below it, for
// negative values) to the first step at or above the highest value.
void settleScale(int metric) {
    std::int64_t step = roundStep(charts.high[metric] - charts.low[metric]);
    charts.step[metric] = step;
    charts.low[metric] = charts.low[metric] < 0 ? -((-charts.low[metric] + step - 1) / step) * step : 0;
    charts.high[metric] = (charts.high[metric] + step - 1) / step * step;
}

} // namespace

int pointOf(int turn) {
    return static_cast<int>(static_cast<long long>(turn - 1) * charts.points / charts.turns);
}

std::int64_t valueAt(ChartMetric metric, int empire, int point) {
    const Course& course = charts.courses[empire];
    switch (metric) {
    case ChartMetric::planetRank:
        return course.planetRank[point];
    case ChartMetric::planets:
        return course.planets[point];
    case ChartMetric::production:
        return course.production[point];
    }
    return 0;
}

int rankAt(ChartMetric metric, int empire, int point) {
    const Course& course = charts.courses[empire];
    return metric == ChartMetric::production ? course.productionRank[point] : course.planetRank[point];
}

bool writeHistoryCharts(TextFile& file, const Text& path, const Standings& standings,
                        const HistoryState& history, bool marked) {
    const HistoryTurn& historyTurn = history.turn;
    prepare(standings, historyTurn);
    charts.marked = marked;
    charts.only = -1;
    // The visitor only reads the standings.
    void* context = const_cast<Standings*>(&standings);
    if (history.summary.exists && !visitHistory(path, historyTurn.chartedEnd, visitRow, context)) {
        return false;
    }
    closeTurn();
    if (historyTurn.turn > 0) {
        charts.shownTurn[pointOf(charts.turns)] =
            shownTurnOf(charts.turns, historyTurn.title.bytes, historyTurn.title.length);
    }
    // This run's own turn, when it adds one.
    for (int empire = 0; empire < charts.empires && historyTurn.turn > 0; ++empire) {
        int slot = standings.byId[empire];
        const PlayerRecord& record = standings.empires[slot];
        note(empire, charts.turns, record.alive != 0, record.planetsCurrent, record.productionCurrent,
             standings.planetsRank[slot], standings.productionRank[slot]);
    }
    settleScale(static_cast<int>(ChartMetric::planets));
    settleScale(static_cast<int>(ChartMetric::production));
    writeCourseCharts(file, historyTurn);
    return true;
}

void writeCourseCharts(TextFile& file, const HistoryTurn& historyTurn) {
    writeLiteral(file, "<section class=\"course\">\n<h2>The course of the game</h2>\n");
    if (charts.turns < 2) {
        // One turn is a column of dots: the charts start with the second.
        writeLiteral(file,
                     "<p>The charts of the game's course begin with its second turn.</p>\n</section>\n");
        return;
    }
    writeChart(file, ChartMetric::planetRank, historyTurn);
    writeChart(file, ChartMetric::planets, historyTurn);
    writeChart(file, ChartMetric::production, historyTurn);
    writeLiteral(file, "</section>\n");
}
