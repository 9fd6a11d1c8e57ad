// The charts of the game's course for the web page: the rows of the
// history and this run's turn gathered into each empire's course.
#include "chart/history_charts.hpp"

#include "chart/chart_data.hpp"
#include "chart/chart_gathering.hpp"
#include "chart/chart_writer.hpp"
#include "chart/turn_archive.hpp"
#include "history/history_turn.hpp"
#include "publish/published_text.hpp"
#include "roster/standings.hpp"
#include "support/code_page.hpp"
#include "support/game_turn.hpp"

#include <cstring>

namespace {

// The rows of the turn being read, for the places within it; a turn holds
// the empires of its table, in ID order.
struct TurnRows {
    int turn;
    int count;
    CourseRow rows[maxTurnRows];
};
TurnRows turnRows;

// Notes the turn's rows, placed within it, on the charted empires' courses.
void closeTurn() {
    std::int32_t planets[maxTurnRows];
    std::int32_t production[maxTurnRows];
    std::uint8_t planetPlace[maxTurnRows];
    std::uint8_t productionPlace[maxTurnRows];
    for (int i = 0; i < turnRows.count; ++i) {
        planets[i] = turnRows.rows[i].planets;
        production[i] = turnRows.rows[i].production;
    }
    placeTurnRows(planets, production, turnRows.count, planetPlace, productionPlace);
    for (int i = 0; i < turnRows.count; ++i) {
        turnRows.rows[i].planetRank = planetPlace[i];
        turnRows.rows[i].productionRank = productionPlace[i];
    }
    noteTurnCourses(turnRows.turn, turnRows.rows, turnRows.count);
    turnRows.count = 0;
}

// The number of a name: the first charted empire of that name, or -1.
int nameNumber(const char* bytes, int length) {
    for (int empire = 0; empire < charts.empires; ++empire) {
        const HistoryField& name = charts.names[empire];
        if (name.length == length && std::memcmp(name.bytes, bytes, static_cast<std::size_t>(length)) == 0) {
            return empire;
        }
    }
    return -1;
}

void visitRow(const HistoryRow& row, void* /*context*/) {
    // Only the turns before this one have a place on the charts.
    if (row.turn < 1 || row.turn > charts.turns) {
        return;
    }
    if (row.turn != turnRows.turn) {
        closeTurn();
        turnRows.turn = row.turn;
        keepLabelTitle(row.turn, row.title);
        // The last turn of a point's stretch stands for it.
        charts.shownTurn[pointOf(row.turn)] = shownTurnOf(row.turn, row.title.bytes, row.title.length);
    }
    if (turnRows.count < maxTurnRows) {
        CourseRow& kept = turnRows.rows[turnRows.count++];
        kept.key = EmpireKey{nameNumber(row.name.bytes, row.name.length), row.id};
        kept.alive = row.alive;
        kept.planets = row.planets;
        kept.production = row.production;
    }
}

void prepare(const Standings& standings, const HistoryTurn& historyTurn) {
    startCharts(historyTurn.chartedTurns, standings.count);
    for (int empire = 0; empire < charts.empires; ++empire) {
        const Text& name = standings.empires[standings.byId[empire]].name;
        int length = lengthWithoutTrailingBlanks(name);
        charts.names[empire].length =
            toShownUtf8(name.bytes, length, charts.names[empire].bytes, historyFieldCapacity);
        charts.ids[empire] = standings.empires[standings.byId[empire]].id;
        charts.keys[empire] = EmpireKey{nameNumber(charts.names[empire].bytes, charts.names[empire].length),
                                        charts.ids[empire]};
    }
    turnRows.turn = 0;
    turnRows.count = 0;
}

} // namespace

bool gatherHistoryCharts(const Standings& standings, const HistoryState& history) {
    const HistoryTurn& historyTurn = history.turn;
    prepare(standings, historyTurn);
    charts.marked = false;
    charts.own = -1;
    if (history.summary.exists && !replayHistoryRows(history, visitRow, nullptr)) {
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
        noteCourse(empire, charts.turns, record.alive != 0, record.planetsCurrent, record.productionCurrent,
                   standings.planetsRank[slot], standings.productionRank[slot]);
    }
    settleCharts();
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
    // An empire's page has its place by production over the turns as well.
    if (charts.own >= 0) {
        writeChart(file, ChartMetric::productionRank, historyTurn);
    }
    writeChart(file, ChartMetric::planets, historyTurn);
    writeChart(file, ChartMetric::production, historyTurn);
    writeLiteral(file, "</section>\n");
}
