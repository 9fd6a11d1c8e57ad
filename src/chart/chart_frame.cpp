// What frames a chart: its caption as its heading, its SVG element with the
// title and description a screen reader gives and the axes' titles, and its
// legend below.
#include "chart/chart_frame.hpp"

#include "chart/chart_plot.hpp"
#include "publish/published_text.hpp"

namespace {

// The word is the stem of the element ids that writeChartHeading builds, such as "ranks-title" and
// "ranks-desc". Each metric needs its own, since two charts on one page with the same stem would
// share ids and a screen reader could announce the wrong title.
const char* chartId(ChartMetric metric) {
    switch (metric) {
    case ChartMetric::planetRank:
        return "ranks";
    case ChartMetric::planets:
        return "planets";
    case ChartMetric::production:
        return "production";
    case ChartMetric::productionRank:
        return "production-ranks";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new metric is left out.
    return "";
}

const char* chartName(ChartMetric metric) {
    switch (metric) {
    case ChartMetric::planetRank:
        return "Rank by planets";
    case ChartMetric::planets:
        return "Planets owned";
    case ChartMetric::production:
        return "Production points";
    case ChartMetric::productionRank:
        return "Rank by production";
    }
    return "";
}

// The value axis's title, over the axis labels.
const char* axisName(ChartMetric metric) {
    switch (metric) {
    case ChartMetric::planetRank:
        return "Place by planets";
    case ChartMetric::planets:
        return "Planets";
    case ChartMetric::production:
        return "Production points";
    case ChartMetric::productionRank:
        return "Place by production";
    }
    return "";
}

// The baselines of the axes' titles: over the plot, and under the turns.
constexpr int valueTitleLine = 28;
// A baseline 10 units above the bottom of the 500-unit view box, which leaves room for the
// letters' descenders.
constexpr int turnTitleLine = 490;

} // namespace

// Leaves both the figure and the SVG element open for the plot to be drawn into: writeLegendStart
// closes the SVG element, writeLegendEnd the figure.
void writeChartHeading(TextFile& file, ChartMetric metric) {
    const char* id = chartId(metric);
    writeLiteral(file, "<figure class=\"chart\">\n<figcaption>");
    writeLiteral(file, chartName(metric));
    writeLiteral(
        file, " over the turns</figcaption>\n<svg role=\"img\" viewBox=\"0 0 800 500\" aria-labelledby=\"");
    // The attribute lists two ids parted by a space, "ranks-title ranks-desc" for the planet
    // ranks. They must match the ids given to the title and desc elements below, or the image
    // loses its spoken name.
    writeLiteral(file, id);
    writeLiteral(file, "-title ");
    writeLiteral(file, id);
    writeLiteral(file, "-desc\">\n<title id=\"");
    writeLiteral(file, id);
    writeLiteral(file, "-title\">");
    writeLiteral(file, chartName(metric));
    writeLiteral(file, " over the turns</title>\n<desc id=\"");
    writeLiteral(file, id);
    writeLiteral(
        file,
        "-desc\">One line for each empire, its ID at its end as in the legend below, from turn 1 to turn ");
    writeNumber(file, charts.turns);
    switch (metric) {
    case ChartMetric::planetRank:
        writeLiteral(file,
                     "; the axis on the left gives the place by planets, the first at the top.</desc>\n");
        break;
    case ChartMetric::productionRank:
        writeLiteral(file,
                     "; the axis on the left gives the place by production, the first at the top.</desc>\n");
        break;
    case ChartMetric::planets:
        writeLiteral(file, "; the axis on the left gives the planets.</desc>\n");
        break;
    case ChartMetric::production:
        writeLiteral(file, "; the axis on the left gives the production points.</desc>\n");
        break;
    }
    writeLiteral(file, "<text class=\"ax\" x=\"0\" y=\"");
    writeNumber(file, valueTitleLine);
    writeLiteral(file, "\">");
    writeLiteral(file, axisName(metric));
    writeLiteral(file, "</text><text class=\"ax tx\" x=\"");
    // The middle of the plot in whole units. The left edge is read here, so moving it afterwards
    // would leave the title off centre.
    writeNumber(file, (plot.plotLeft + plotRight) / 2);
    writeLiteral(file, "\" y=\"");
    writeNumber(file, turnTitleLine);
    writeLiteral(file, "\">Turn</text>\n");
}

void writeLegendStart(TextFile& file) {
    writeLiteral(file, "</svg>\n<details class=\"legend\"><summary>Legend</summary><ol>\n");
}

// Stops inside the open class attribute, so that further classes, each with a leading space, can
// follow. The number is the empire's index in the charts, not its ID: index 3 on its own page
// gives "k3 me".
void writeLegendEntryStart(TextFile& file, int empire) {
    writeLiteral(file, "<li class=\"k");
    writeNumber(file, empire);
}

void writeLegendEntryRest(TextFile& file, int empire) {
    // The opening quote mark ends the class attribute that writeLegendEntryStart left open, so the
    // two calls must come in that order.
    writeLiteral(file, "\"><b>");
    writeNumber(file, charts.ids[empire]);
    writeLiteral(file, "</b> ");
    // A name may hold characters such as < or &, which would break the markup if written as they
    // are.
    writeEscapedUtf8(file, charts.names[empire].bytes, charts.names[empire].length, Escaping::html);
    writeLiteral(file, "</li>\n");
}

void writeLegendEnd(TextFile& file) {
    writeLiteral(file, "</ol></details>\n</figure>\n");
}

void writeChartLegend(TextFile& file) {
    writeLegendStart(file);
    for (int empire = 0; empire < charts.empires; ++empire) {
        writeLegendEntryStart(file, empire);
        // On a turn's page own is -1, which no index equals, so no entry is set apart.
        writeLiteral(file, empire == charts.own ? " me" : "");
        writeLegendEntryRest(file, empire);
    }
    writeLegendEnd(file);
}

// Must be called inside an open class attribute, after another class, because of the leading
// space. An empire without an ID (0) gets no mark.
void writeSiteMark(TextFile& file, int empire) {
    if (charts.marked && charts.ids[empire] != 0) {
        writeLiteral(file, " x");
        writeNumber(file, charts.ids[empire]);
    }
}
