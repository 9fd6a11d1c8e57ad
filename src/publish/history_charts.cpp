// Two charts of the game's course for the web page, as inline SVG.
#include "publish/history_charts.hpp"

#include "publish/chart_scale.hpp"

#include "history/history_turn.hpp"
#include "publish/published_text.hpp"
#include "publish/standings.hpp"
#include "support/code_page.hpp"

#include <cstring>

namespace {

// At most this many points a line: a longer game is sampled, one point for
// each stretch of turns, the last turn of the stretch standing for it.
constexpr int maxPoints = 500;

// Plot area inside the view box, in its units.
constexpr int plotLeft = 150;
// Room on the right for the IDs at the lines' ends.
constexpr int plotRight = 740;
constexpr int plotTop = 30;
constexpr int plotBottom = 380;
constexpr int labelTurns = 8;

// Distinguishable on white, in the order the empires are numbered.
constexpr unsigned lineColors[maxPlayers] = {
    0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd, 0xff7f0e, 0x17becf, 0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22,
    0x393b79, 0x637939, 0x8c6d31, 0x843c39, 0x7b4173, 0x3182bd, 0xe6550d, 0x31a354, 0x756bb1, 0x636363,
};

struct Course {
    bool seen[maxPoints];
    std::int32_t planets[maxPoints];
    std::int32_t production[maxPoints];
};

struct Charts {
    int turns;
    int points;
    int empires;
    HistoryField names[maxPlayers];
    Course courses[maxPlayers];
    // Each empire's ID: its own, or the last one the history gave it.
    int ids[maxPlayers];
    // The scale of each chart: round values from low to high in steps.
    std::int64_t low[2];
    std::int64_t high[2];
    std::int64_t step[2];
    // The titles of the turns the x axis labels.
    int labelled[labelTurns + 2];
    int labelCount;
    HistoryField titles[labelTurns + 2];
};

Charts charts;

int pointOf(int turn) {
    return static_cast<int>(static_cast<long long>(turn - 1) * charts.points / charts.turns);
}

void note(int empire, int turn, std::int32_t planets, std::int32_t production) {
    int point = pointOf(turn);
    Course& course = charts.courses[empire];
    course.seen[point] = true;
    course.planets[point] = planets;
    course.production[point] = production;
    const std::int64_t values[2] = {planets, production};
    for (int metric = 0; metric < 2; ++metric) {
        charts.low[metric] = values[metric] < charts.low[metric] ? values[metric] : charts.low[metric];
        charts.high[metric] = values[metric] > charts.high[metric] ? values[metric] : charts.high[metric];
    }
}

void keepTitle(int turn, const HistoryField& title) {
    for (int i = 0; i < charts.labelCount; ++i) {
        if (charts.labelled[i] == turn) {
            charts.titles[i] = title;
        }
    }
}

void visitRow(const HistoryRow& row, void*) {
    // Only the turns before this one have a place on the charts.
    if (row.turn < 1 || row.turn > charts.turns) {
        return;
    }
    keepTitle(row.turn, row.title);
    for (int empire = 0; empire < charts.empires; ++empire) {
        const HistoryField& name = charts.names[empire];
        if (name.length == row.name.length &&
            std::memcmp(name.bytes, row.name.bytes, static_cast<std::size_t>(name.length)) == 0) {
            note(empire, row.turn, row.planets, row.production);
            bool ownId = standings.empires[standings.byId[empire]].id != 0;
            charts.ids[empire] = !ownId && row.id != 0 ? row.id : charts.ids[empire];
        }
    }
}

void prepare() {
    charts.turns = historyTurn.chartedTurns;
    charts.points = charts.turns < maxPoints ? charts.turns : maxPoints;
    charts.empires = standings.count;
    charts.low[0] = charts.low[1] = 0;
    charts.high[0] = charts.high[1] = 1;
    for (int empire = 0; empire < charts.empires; ++empire) {
        const Text& name = standings.empires[standings.byId[empire]].name;
        int length = name.length;
        while (length > 0 && name.bytes[length - 1] == ' ') {
            --length;
        }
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
}

// Widens the chart's range to whole steps: from 0 (or below it, for
// negative values) to the first step at or above the highest value.
void settleScale(int metric) {
    std::int64_t step = roundStep(charts.high[metric] - charts.low[metric]);
    charts.step[metric] = step;
    charts.low[metric] = charts.low[metric] < 0 ? -((-charts.low[metric] + step - 1) / step) * step : 0;
    charts.high[metric] = (charts.high[metric] + step - 1) / step * step;
}

long long xOf(int point) {
    return charts.points <= 1
               ? (plotLeft + plotRight) / 2
               : plotLeft + static_cast<long long>(point) * (plotRight - plotLeft) / (charts.points - 1);
}

long long yOf(int metric, std::int64_t value) {
    std::int64_t span = charts.high[metric] - charts.low[metric];
    return plotBottom - (value - charts.low[metric]) * (plotBottom - plotTop) / (span == 0 ? 1 : span);
}

void writeAxes(TextFile& file, int metric) {
    // A grid line at every step with its value, then the turns along the bottom.
    for (std::int64_t value = charts.low[metric]; value <= charts.high[metric];
         value += charts.step[metric]) {
        writeLiteral(file, "<line class=\"grid\" x1=\"150\" x2=\"");
        writeNumber(file, plotRight);
        writeLiteral(file, "\" y1=\"");
        writeNumber(file, yOf(metric, value));
        writeLiteral(file, "\" y2=\"");
        writeNumber(file, yOf(metric, value));
        writeLiteral(file, "\"/><text class=\"value\" x=\"140\" y=\"");
        writeNumber(file, yOf(metric, value) + 8);
        writeLiteral(file, "\">");
        writeNumber(file, value);
        writeLiteral(file, "</text>\n");
    }
    for (int i = 0; i < charts.labelCount; ++i) {
        int turn = charts.labelled[i];
        bool thisTurn = turn == charts.turns && historyTurn.turn > 0;
        const HistoryField& title = thisTurn ? historyTurn.title : charts.titles[i];
        writeLiteral(file, "<g class=\"turn\"><title>Turn ");
        writeNumber(file, turn);
        writeLiteral(file, ": ");
        writeEscapedUtf8(file, title.bytes, title.length, Escaping::html);
        writeLiteral(file, "</title><line x1=\"");
        writeNumber(file, xOf(pointOf(turn)));
        writeLiteral(file, "\" x2=\"");
        writeNumber(file, xOf(pointOf(turn)));
        writeLiteral(file, "\" y1=\"380\" y2=\"390\"/><text x=\"");
        writeNumber(file, xOf(pointOf(turn)));
        writeLiteral(file, "\" y=\"416\">");
        writeNumber(file, turn);
        writeLiteral(file, "</text></g>\n");
    }
}

void writeCourse(TextFile& file, int metric, int empire) {
    const Course& course = charts.courses[empire];
    writeLiteral(file, "<polyline fill=\"none\" stroke-width=\"3\" stroke=\"");
    writeHexColor(file, lineColors[empire]);
    writeLiteral(file, "\" points=\"");
    int last = -1;
    for (int point = 0; point < charts.points; ++point) {
        if (course.seen[point]) {
            writeLiteral(file, last < 0 ? "" : " ");
            writeNumber(file, xOf(point));
            writeLiteral(file, ",");
            writeNumber(file, yOf(metric, metric == 0 ? course.planets[point] : course.production[point]));
            last = point;
        }
    }
    writeLiteral(file, "\"/>\n");
    if (last < 0) {
        return;
    }
    // The empire's ID at the line's end, as in the legend.
    long long y = yOf(metric, metric == 0 ? course.planets[last] : course.production[last]);
    writeLiteral(file, "<circle r=\"5\" cx=\"");
    writeNumber(file, xOf(last));
    writeLiteral(file, "\" cy=\"");
    writeNumber(file, y);
    writeLiteral(file, "\" fill=\"");
    writeHexColor(file, lineColors[empire]);
    writeLiteral(file, "\"/><text class=\"end\" x=\"");
    writeNumber(file, xOf(last) + 8);
    writeLiteral(file, "\" y=\"");
    writeNumber(file, y + 8);
    writeLiteral(file, "\" fill=\"");
    writeHexColor(file, lineColors[empire]);
    writeLiteral(file, "\">");
    writeNumber(file, charts.ids[empire]);
    writeLiteral(file, "</text>\n");
}

void writeChart(TextFile& file, int metric) {
    const char* id = metric == 0 ? "planets" : "production";
    const char* what = metric == 0 ? "Planets owned" : "Production points";
    writeLiteral(file,
                 "<figure class=\"chart\">\n<svg role=\"img\" viewBox=\"0 0 800 440\" aria-labelledby=\"");
    writeLiteral(file, id);
    writeLiteral(file, "-title ");
    writeLiteral(file, id);
    writeLiteral(file, "-desc\">\n<title id=\"");
    writeLiteral(file, id);
    writeLiteral(file, "-title\">");
    writeLiteral(file, what);
    writeLiteral(file, " over the turns</title>\n<desc id=\"");
    writeLiteral(file, id);
    writeLiteral(
        file,
        "-desc\">One line for each empire, its ID at its end as in the legend below, from turn 1 to turn ");
    writeNumber(file, charts.turns);
    writeLiteral(file, "; the axis on the left gives the ");
    writeLiteral(file, metric == 0 ? "planets" : "production points");
    writeLiteral(file, ".</desc>\n<rect class=\"plot\" x=\"0\" y=\"0\" width=\"800\" height=\"440\"/>\n");
    writeAxes(file, metric);
    for (int empire = 0; empire < charts.empires; ++empire) {
        writeCourse(file, metric, empire);
    }
    writeLiteral(file, "</svg>\n<figcaption>");
    writeLiteral(file, what);
    writeLiteral(file, " over the turns</figcaption>\n<ol class=\"legend\">\n");
    for (int empire = 0; empire < charts.empires; ++empire) {
        writeLiteral(file, "<li><span class=\"swatch\" style=\"background:");
        writeHexColor(file, lineColors[empire]);
        writeLiteral(file, "\"></span><b>");
        writeNumber(file, charts.ids[empire]);
        writeLiteral(file, "</b> ");
        writeEscapedUtf8(file, charts.names[empire].bytes, charts.names[empire].length, Escaping::html);
        writeLiteral(file, "</li>\n");
    }
    writeLiteral(file, "</ol>\n</figure>\n");
}

} // namespace

bool writeHistoryCharts(TextFile& file, const Text& path) {
    prepare();
    if (historySummary.exists && !visitHistory(path, historyTurn.chartedEnd, visitRow, nullptr)) {
        return false;
    }
    // This run's own turn, when it adds one.
    for (int empire = 0; empire < charts.empires && historyTurn.turn > 0; ++empire) {
        const PlayerRecord& record = standings.empires[standings.byId[empire]];
        note(empire, charts.turns, record.planetsCurrent, record.productionCurrent);
    }
    writeLiteral(file, "<section class=\"course\">\n<h2>The course of the game</h2>\n");
    if (charts.turns < 2) {
        // One turn is a column of dots: the charts start with the second.
        writeLiteral(file,
                     "<p>The charts of the game's course begin with its second turn.</p>\n</section>\n");
        return true;
    }
    settleScale(0);
    settleScale(1);
    writeChart(file, 0);
    writeChart(file, 1);
    writeLiteral(file, "</section>\n");
    return true;
}
