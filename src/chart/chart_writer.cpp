// One chart of the game's course as inline SVG: a grid at round steps, a
// path per empire keyed by its ID at its end (joined to it by a leader
// line) and in the legend, tooltips on the lines and (for games of up to
// 100 turns) on every turn.
#include "chart/chart_writer.hpp"

#include "chart/chart_frame.hpp"
#include "chart/chart_plot.hpp"
#include "chart/chart_scale.hpp"
#include "chart/chart_tips.hpp"
#include "history/history_turn.hpp"
#include "publish/published_text.hpp"
#include "support/game_turn.hpp"

namespace {

// The plot area inside the view box of 800 by 500 units. The plot starts
// right of the axis labels: the longest, in characters of about 17 units,
// and a gap.
constexpr int charWidth = 17;
constexpr int axisGap = 20;
// The turns' baseline under the plot.
constexpr int turnLabelDrop = 36;
// The IDs at the lines' ends, in two columns right of the plot.
constexpr int labelColumns[2] = {702, 750};
constexpr int labelHeight = 34;
// From a label's centre to its baseline, for text 24 units high (27 on a
// narrow screen, so that it stays 11 pixels at a width of 360).
constexpr int baselineDrop = 8;
// Between a leader line's end and its label.
constexpr int leaderGap = 3;
// In a rank chart of more than this many lines, the first five stand out
// and the rest are drawn thinner.
constexpr int crowdedLines = 10;
constexpr int leadingLines = 5;

struct Chart {
    bool crowded;
    int lastPoint[maxPlayers];
    int wanted[maxPlayers];
    int centre[maxPlayers];
    int column[maxPlayers];
    int labelled[maxPlayers];
    int labels;
};
Chart chart;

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
    if (!isRankMetric(plot.metric)) {
        int metric = static_cast<int>(plot.metric);
        int low = digitsOf(charts.low[metric]);
        int high = digitsOf(charts.high[metric]);
        widest = low > high ? low : high;
    }
    plot.plotLeft = widest * charWidth + axisGap;
}

void writeGridLine(TextFile& file, std::int64_t value) {
    writeLiteral(file, "<path class=\"grid\" d=\"M");
    writeNumber(file, plot.plotLeft);
    writeLiteral(file, " ");
    writeNumber(file, yOf(value));
    writeLiteral(file, "H");
    writeNumber(file, plotRight);
    writeLiteral(file, "\"/><text class=\"value\" x=\"");
    writeNumber(file, plot.plotLeft - axisGap / 2);
    writeLiteral(file, "\" y=\"");
    writeNumber(file, yOf(value) + baselineDrop);
    writeLiteral(file, "\">");
    writeNumber(file, value);
    writeLiteral(file, "</text>\n");
}

void writeAxes(TextFile& file, const HistoryTurn& historyTurn) {
    if (isRankMetric(plot.metric)) {
        // Every place, or the first and every fifth.
        for (int place = 1; place <= charts.lowestRank; ++place) {
            if (charts.lowestRank <= 10 || place == 1 || place % 5 == 0) {
                writeGridLine(file, place);
            }
        }
    } else {
        int metric = static_cast<int>(plot.metric);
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
        long long y = yOf(valueAt(plot.metric, empire, point));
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

// How the line stands among the others: on an empire's page, its own bold
// and the rest faint; in a crowded rank chart, those not among the first
// five of the last turn thinner.
const char* lineClass(int empire) {
    if (charts.own >= 0) {
        return empire == charts.own ? " me" : " ft";
    }
    int last = charts.points - 1;
    bool thinner = chart.crowded && (!charts.courses[empire].seen[last] ||
                                     charts.courses[empire].planetRank[last] > leadingLines);
    return thinner ? " lt" : "";
}

void writeCourseStart(TextFile& file, int empire) {
    writeLiteral(file, "<g class=\"e k");
    writeNumber(file, empire);
}

// The rest of a line's group, after its class.
void writeCourseRest(TextFile& file, int empire, int label) {
    int last = chart.lastPoint[empire];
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
    writeNumber(file, yOf(valueAt(plot.metric, empire, last)));
    writeLiteral(file, "\"/><polyline points=\"");
    writeNumber(file, xOf(last));
    writeLiteral(file, ",");
    writeNumber(file, yOf(valueAt(plot.metric, empire, last)));
    writeLiteral(file, " ");
    writeNumber(file, labelColumns[chart.column[label]] - leaderGap);
    writeLiteral(file, ",");
    writeNumber(file, chart.centre[label]);
    writeLiteral(file, "\"/><text x=\"");
    writeNumber(file, labelColumns[chart.column[label]]);
    writeLiteral(file, "\" y=\"");
    writeNumber(file, chart.centre[label] + baselineDrop);
    writeLiteral(file, "\">");
    writeNumber(file, charts.ids[empire]);
    writeLiteral(file, "</text></g>\n");
}

void writeCourse(TextFile& file, int empire, int label) {
    writeCourseStart(file, empire);
    writeLiteral(file, lineClass(empire));
    writeCourseRest(file, empire, label);
}

// Each drawn line's last point and its label's place beside the plot.
void placeEnds() {
    chart.labels = 0;
    for (int empire = 0; empire < charts.empires; ++empire) {
        chart.lastPoint[empire] = -1;
        for (int point = 0; point < charts.points; ++point) {
            chart.lastPoint[empire] = charts.courses[empire].seen[point] ? point : chart.lastPoint[empire];
        }
        if (chart.lastPoint[empire] >= 0) {
            chart.wanted[chart.labels] =
                static_cast<int>(yOf(valueAt(plot.metric, empire, chart.lastPoint[empire])));
            chart.labelled[chart.labels++] = empire;
        }
    }
    // Clear of the view box's top and of the turn labels under the plot.
    placeLabels(chart.wanted, chart.labels, labelHeight, labelHeight / 2 + 2, plotBottom - 10, chart.centre,
                chart.column);
}

// The charts as they stand, drawn once for the pages that draw them again
// (a turn's page and its empires'), each into a buffer of its own: the
// lines' groups and the legend's entries without their classes, which each
// page fills in as it copies them.
struct DrawnChart {
    bool drawn;
    // The heading, the axes and the turns' columns end here.
    int head;
    int labels;
    int labelled[maxPlayers];
    // Each line's group in label order: where its class goes and its end,
    // and its class on a page of no empire.
    int classAt[maxPlayers];
    int courseEnd[maxPlayers];
    const char* turnClass[maxPlayers];
    // Where each legend entry's class goes; the legend's end.
    int entryClassAt[maxPlayers];
    int end;
};
struct DrawnCharts {
    // The charts they were drawn from.
    unsigned started;
    bool marked;
    const HistoryTurn* historyTurn;
    DrawnChart of[chartMetrics];
};
DrawnCharts drawn;
TextFile drawnText[chartMetrics];

void writeFrame(TextFile& file, ChartMetric metric, const HistoryTurn& historyTurn) {
    plot.metric = metric;
    settleLeft();
    writeChartHeading(file, metric);
    writeAxes(file, historyTurn);
    writeTurnColumns(file);
    placeEnds();
    chart.crowded = plot.metric == ChartMetric::planetRank && chart.labels > crowdedLines;
}

void drawChart(ChartMetric metric, const HistoryTurn& historyTurn) {
    TextFile& file = drawnText[static_cast<int>(metric)];
    DrawnChart& kept = drawn.of[static_cast<int>(metric)];
    openBufferOnly(file);
    writeFrame(file, metric, historyTurn);
    kept.head = file.filled;
    kept.labels = chart.labels;
    for (int label = 0; label < chart.labels; ++label) {
        int empire = chart.labelled[label];
        kept.labelled[label] = empire;
        writeCourseStart(file, empire);
        kept.classAt[label] = file.filled;
        kept.turnClass[label] = lineClass(empire);
        writeCourseRest(file, empire, label);
        kept.courseEnd[label] = file.filled;
    }
    writeLegendStart(file);
    for (int empire = 0; empire < charts.empires; ++empire) {
        writeLegendEntryStart(file, empire);
        kept.entryClassAt[empire] = file.filled;
        writeLegendEntryRest(file, empire);
    }
    writeLegendEnd(file);
    kept.end = file.filled;
    kept.drawn = file.failure == 0;
}

bool drawnFor(ChartMetric metric, const HistoryTurn& historyTurn) {
    return drawn.started == charts.started && drawn.marked == charts.marked &&
           drawn.historyTurn == &historyTurn && drawn.of[static_cast<int>(metric)].drawn;
}

void copyDrawn(TextFile& file, const TextFile& text, int from, int to) {
    writeBytes(file, reinterpret_cast<const char*>(text.buffer) + from, to - from);
}

// The chart drawn once, each line's and legend entry's class filled in for
// the page at hand (charts.own's bold, the others faint), its own line last.
void writeDrawnChart(TextFile& file, ChartMetric metric) {
    const TextFile& text = drawnText[static_cast<int>(metric)];
    const DrawnChart& kept = drawn.of[static_cast<int>(metric)];
    copyDrawn(file, text, 0, kept.head);
    for (int pass = 0; pass < 2; ++pass) {
        for (int label = 0; label < kept.labels; ++label) {
            bool itself = kept.labelled[label] == charts.own;
            if (itself != (pass == 1)) {
                continue;
            }
            copyDrawn(file, text, label > 0 ? kept.courseEnd[label - 1] : kept.head, kept.classAt[label]);
            writeLiteral(file, charts.own < 0 ? kept.turnClass[label] : (itself ? " me" : " ft"));
            copyDrawn(file, text, kept.classAt[label], kept.courseEnd[label]);
        }
    }
    int from = kept.labels > 0 ? kept.courseEnd[kept.labels - 1] : kept.head;
    for (int empire = 0; empire < charts.empires; ++empire) {
        copyDrawn(file, text, from, kept.entryClassAt[empire]);
        writeLiteral(file, empire == charts.own ? " me" : "");
        from = kept.entryClassAt[empire];
    }
    copyDrawn(file, text, from, kept.end);
}

} // namespace

void drawChartsOnce(const HistoryTurn& historyTurn) {
    int own = charts.own;
    charts.own = -1;
    drawn.started = charts.started;
    drawn.marked = charts.marked;
    drawn.historyTurn = &historyTurn;
    for (int metric = 0; metric < chartMetrics; ++metric) {
        drawn.of[metric].drawn = false;
        // One turn has no charts (writeCourseCharts).
        if (charts.turns >= 2) {
            drawChart(static_cast<ChartMetric>(metric), historyTurn);
        }
    }
    charts.own = own;
}

void writeChart(TextFile& file, ChartMetric metric, const HistoryTurn& historyTurn) {
    if (drawnFor(metric, historyTurn)) {
        writeDrawnChart(file, metric);
        return;
    }
    writeFrame(file, metric, historyTurn);
    // An empire's own line last, over the others.
    int own = -1;
    for (int label = 0; label < chart.labels; ++label) {
        if (chart.labelled[label] == charts.own) {
            own = label;
        } else {
            writeCourse(file, chart.labelled[label], label);
        }
    }
    if (own >= 0) {
        writeCourse(file, charts.own, own);
    }
    writeChartLegend(file);
}
