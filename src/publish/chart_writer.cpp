// One chart of the game's course as inline SVG: a grid at round steps, a
// path per empire keyed by its ID at its end and in the legend, tooltips on
// the lines and (for games of up to 100 turns) on every point.
#include "publish/chart_writer.hpp"

#include "history/history_turn.hpp"
#include "publish/chart_frame.hpp"
#include "publish/chart_scale.hpp"
#include "publish/published_text.hpp"
#include "support/game_turn.hpp"

namespace {

// The plot area inside the view box of 800 by 600 units. The plot starts
// right of the axis labels: the longest, in characters of about 15 units,
// and a gap.
constexpr int charWidth = 15;
constexpr int axisGap = 20;
constexpr int plotRight = 690;
constexpr int plotTop = 30;
constexpr int plotBottom = 530;
// The turns' baseline under the plot.
constexpr int turnLabelDrop = 36;
// The IDs at the lines' ends, in two columns right of the plot.
constexpr int labelColumns[2] = {702, 750};
constexpr int labelHeight = 30;
// From a label's centre to its baseline, for text 24 units high.
constexpr int baselineDrop = 8;
// Points get their own tooltip up to this many turns.
constexpr int pointTipTurns = 100;

struct Chart {
    ChartMetric metric;
    int plotLeft;
    int lastPoint[maxPlayers];
    int wanted[maxPlayers];
    int centre[maxPlayers];
    int column[maxPlayers];
    int labelled[maxPlayers];
    int labels;
};
Chart chart;

long long xOf(int point) {
    return charts.points <= 1 ? (chart.plotLeft + plotRight) / 2
                              : chart.plotLeft + static_cast<long long>(point) *
                                                     (plotRight - chart.plotLeft) / (charts.points - 1);
}

int digitsOf(std::int64_t value) {
    int digits = value < 0 ? 2 : 1;
    for (std::int64_t rest = value < 0 ? -(value / 10) : value / 10; rest > 0; rest /= 10) {
        ++digits;
    }
    return digits;
}

// Room for the widest value the axis labels.
void settleLeft() {
    int widest = digitsOf(charts.lowestRank);
    if (chart.metric != ChartMetric::planetRank) {
        int metric = static_cast<int>(chart.metric);
        int low = digitsOf(charts.low[metric]);
        int high = digitsOf(charts.high[metric]);
        widest = low > high ? low : high;
    }
    chart.plotLeft = widest * charWidth + axisGap;
}

long long yOf(std::int64_t value) {
    if (chart.metric == ChartMetric::planetRank) {
        int places = charts.lowestRank - 1;
        return places == 0 ? (plotTop + plotBottom) / 2
                           : plotTop + (value - 1) * (plotBottom - plotTop) / places;
    }
    int metric = static_cast<int>(chart.metric);
    std::int64_t span = charts.high[metric] - charts.low[metric];
    return plotBottom - (value - charts.low[metric]) * (plotBottom - plotTop) / (span == 0 ? 1 : span);
}

void writeGridLine(TextFile& file, std::int64_t value) {
    writeLiteral(file, "<path class=\"grid\" d=\"M");
    writeNumber(file, chart.plotLeft);
    writeLiteral(file, " ");
    writeNumber(file, yOf(value));
    writeLiteral(file, "H");
    writeNumber(file, plotRight);
    writeLiteral(file, "\"/><text class=\"value\" x=\"");
    writeNumber(file, chart.plotLeft - axisGap / 2);
    writeLiteral(file, "\" y=\"");
    writeNumber(file, yOf(value) + baselineDrop);
    writeLiteral(file, "\">");
    writeNumber(file, value);
    writeLiteral(file, "</text>\n");
}

void writeAxes(TextFile& file, const HistoryTurn& historyTurn) {
    if (chart.metric == ChartMetric::planetRank) {
        // Every place, or the first and every fifth.
        for (int place = 1; place <= charts.lowestRank; ++place) {
            if (charts.lowestRank <= 10 || place == 1 || place % 5 == 0) {
                writeGridLine(file, place);
            }
        }
    } else {
        int metric = static_cast<int>(chart.metric);
        for (std::int64_t value = charts.low[metric]; value <= charts.high[metric];
             value += charts.step[metric]) {
            writeGridLine(file, value);
        }
    }
    for (int i = 0; i < charts.labelCount; ++i) {
        int turn = charts.labelled[i];
        bool thisTurn = turn == charts.turns && historyTurn.turn > 0;
        const HistoryField& title = thisTurn ? historyTurn.title : charts.titles[i];
        long long x = xOf(pointOf(turn));
        int shown = shownTurnOf(turn, title.bytes, title.length);
        writeLiteral(file, "<g class=\"turn\"><title>Turn ");
        writeNumber(file, shown);
        writeLiteral(file, ": ");
        writeEscapedUtf8(file, title.bytes, title.length, Escaping::html);
        writeLiteral(file, "</title><path d=\"M");
        writeNumber(file, x);
        writeLiteral(file, " ");
        writeNumber(file, plotBottom);
        writeLiteral(file, "v10\"/><text x=\"");
        writeNumber(file, x);
        writeLiteral(file, "\" y=\"");
        writeNumber(file, plotBottom + turnLabelDrop);
        writeLiteral(file, "\">");
        writeNumber(file, shown);
        writeLiteral(file, "</text></g>\n");
    }
}

void writeStep(TextFile& file, long long dx, long long dy, bool first) {
    writeLiteral(file, first ? "l" : " ");
    writeNumber(file, dx);
    writeLiteral(file, dy < 0 ? "" : " ");
    writeNumber(file, dy);
}

// The line through the empire's points, in steps relative to the last; a
// step in the same direction as the one before joins it.
void writePath(TextFile& file, int empire) {
    const Course& course = charts.courses[empire];
    writeLiteral(file, "<path d=\"");
    long long lastX = 0;
    long long lastY = 0;
    long long stepX = 0;
    long long stepY = 0;
    bool started = false;
    bool firstStep = true;
    for (int point = 0; point < charts.points; ++point) {
        if (!course.seen[point]) {
            continue;
        }
        long long x = xOf(point);
        long long y = yOf(valueAt(chart.metric, empire, point));
        if (!started) {
            writeLiteral(file, "M");
            writeNumber(file, x);
            writeLiteral(file, " ");
            writeNumber(file, y);
            started = true;
        } else if (stepX > 0 && (x - lastX) * stepY == (y - lastY) * stepX) {
            stepX += x - lastX;
            stepY += y - lastY;
        } else {
            if (stepX > 0) {
                writeStep(file, stepX, stepY, firstStep);
                firstStep = false;
            }
            stepX = x - lastX;
            stepY = y - lastY;
        }
        lastX = x;
        lastY = y;
    }
    if (stepX > 0) {
        writeStep(file, stepX, stepY, firstStep);
    }
    writeLiteral(file, "\"/>");
}

void writePlanets(TextFile& file, std::int32_t planets) {
    writeNumber(file, planets);
    writeLiteral(file, planets == 1 || planets == -1 ? " planet" : " planets");
}

// "123 planets, rank 2" and the like, for a point of the empire.
void writeValueWords(TextFile& file, int empire, int point) {
    const Course& course = charts.courses[empire];
    switch (chart.metric) {
    case ChartMetric::planetRank:
        writeLiteral(file, "rank ");
        writeNumber(file, course.planetRank[point]);
        writeLiteral(file, " by planets (");
        writePlanets(file, course.planets[point]);
        writeLiteral(file, ")");
        return;
    case ChartMetric::planets:
        writePlanets(file, course.planets[point]);
        writeLiteral(file, ", rank ");
        break;
    case ChartMetric::production:
        writeNumber(file, course.production[point]);
        writeLiteral(file, course.production[point] == 1 || course.production[point] == -1
                               ? " production point, rank "
                               : " production points, rank ");
        break;
    }
    writeNumber(file, rankAt(chart.metric, empire, point));
}

// A hover target with its tooltip at each point; the line under the pointer
// stands out from the others, so the tip need not name the empire.
void writePointTips(TextFile& file, int empire) {
    const Course& course = charts.courses[empire];
    writeLiteral(file, "<g class=\"pt\">");
    for (int point = 0; point < charts.points; ++point) {
        if (!course.seen[point]) {
            continue;
        }
        writeLiteral(file, "<circle r=\"7\" cx=\"");
        writeNumber(file, xOf(point));
        writeLiteral(file, "\" cy=\"");
        writeNumber(file, yOf(valueAt(chart.metric, empire, point)));
        writeLiteral(file, "\"><title>Turn ");
        writeNumber(file, charts.shownTurn[point]);
        writeLiteral(file, ": ");
        writeValueWords(file, empire, point);
        writeLiteral(file, "</title></circle>");
    }
    writeLiteral(file, "</g>");
}

void writeCourse(TextFile& file, int empire, int label) {
    int last = chart.lastPoint[empire];
    writeLiteral(file, "<g class=\"e k");
    writeNumber(file, empire);
    writeSiteMark(file, empire);
    writeLiteral(file, "\"><title>");
    writeEscapedUtf8(file, charts.names[empire].bytes, charts.names[empire].length, Escaping::html);
    writeLiteral(file, ", ID ");
    writeNumber(file, charts.ids[empire]);
    writeLiteral(file, ": ");
    writeValueWords(file, empire, last);
    writeLiteral(file, "</title>");
    writePath(file, empire);
    writeLiteral(file, "<circle r=\"5\" cx=\"");
    writeNumber(file, xOf(last));
    writeLiteral(file, "\" cy=\"");
    writeNumber(file, yOf(valueAt(chart.metric, empire, last)));
    writeLiteral(file, "\"/>");
    if (charts.turns <= pointTipTurns) {
        writePointTips(file, empire);
    }
    writeLiteral(file, "<text x=\"");
    writeNumber(file, labelColumns[chart.column[label]]);
    writeLiteral(file, "\" y=\"");
    writeNumber(file, chart.centre[label] + baselineDrop);
    writeLiteral(file, "\">");
    writeNumber(file, charts.ids[empire]);
    writeLiteral(file, "</text></g>\n");
}

// Each drawn line's last point and its label's place beside the plot.
void placeEnds() {
    chart.labels = 0;
    for (int empire = 0; empire < charts.empires; ++empire) {
        chart.lastPoint[empire] = -1;
        for (int point = 0; point < charts.points; ++point) {
            chart.lastPoint[empire] = charts.courses[empire].seen[point] ? point : chart.lastPoint[empire];
        }
        if (chart.lastPoint[empire] >= 0 && (charts.only < 0 || charts.only == empire)) {
            chart.wanted[chart.labels] =
                static_cast<int>(yOf(valueAt(chart.metric, empire, chart.lastPoint[empire])));
            chart.labelled[chart.labels++] = empire;
        }
    }
    // Clear of the view box's top and of the turn labels under the plot.
    placeLabels(chart.wanted, chart.labels, labelHeight, labelHeight / 2 + 2, plotBottom - 4, chart.centre,
                chart.column);
}

} // namespace

void writeChart(TextFile& file, ChartMetric metric, const HistoryTurn& historyTurn) {
    chart.metric = metric;
    settleLeft();
    writeChartHeading(file, metric);
    writeAxes(file, historyTurn);
    placeEnds();
    for (int label = 0; label < chart.labels; ++label) {
        writeCourse(file, chart.labelled[label], label);
    }
    writeChartLegend(file, metric);
}
