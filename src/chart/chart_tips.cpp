// The tooltips of a chart: its lines' words and its turns'.
#include "chart/chart_tips.hpp"

#include "chart/chart_plot.hpp"
#include "publish/published_text.hpp"

namespace {

// Writes a chart's hover texts from the shared charts and plot, whose metric and left edge must be
// settled first. For the turns, each point's seen empires are sorted by rank and listed in the
// title of one rectangle. For a single line, the words give its value and rank at a given point.
const char* headOf(ChartMetric metric) {
    switch (metric) {
    case ChartMetric::planetRank:
        return ", places by planets:";
    case ChartMetric::productionRank:
        return ", places by production:";
    case ChartMetric::planets:
        return ", planets:";
    case ChartMetric::production:
        return ", production:";
    }
    return "";
}

// The empires of the chart at a point, in its order.
int orderAt(int point, int (&order)[maxPlayers]) {
    int count = 0;
    for (int empire = 0; empire < charts.empires; ++empire) {
        if (!charts.courses[empire].seen[point]) {
            continue;
        }
        // Insertion sort: only a strictly greater rank shifts, so ties stay in empire order. Ranks
        // 2, 1, 2 for empires 0, 1, 2 give 1, 0, 2.
        int at = count++;
        int rank = rankAt(plot.metric, empire, point);
        while (at > 0 && rankAt(plot.metric, order[at - 1], point) > rank) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = empire;
    }
    return count;
}

void writeColumn(TextFile& file, int point) {
    int order[maxPlayers];
    int count = orderAt(point, order);
    // A point where no empire was seen gets no rectangle, and its neighbours do not widen to cover
    // it.
    if (count == 0) {
        return;
    }
    long long x = xOf(point);
    // Edges lie halfway to the neighbouring points, and the end points reach the plot's edges.
    // Points at 100, 200 and 300 give the middle one 150 to 250; neighbours halve the same sum, so
    // their rectangles meet without a gap.
    long long left = point > 0 ? (xOf(point - 1) + x) / 2 : plot.plotLeft;
    long long right = point + 1 < charts.points ? (x + xOf(point + 1)) / 2 : plotRight;
    writeLiteral(file, "<rect x=\"");
    writeNumber(file, left);
    writeLiteral(file, "\" width=\"");
    writeNumber(file, right - left);
    writeLiteral(file, "\"><title>Turn ");
    writeNumber(file, charts.shownTurn[point]);
    writeLiteral(file, headOf(plot.metric));
    for (int i = 0; i < count; ++i) {
        int empire = order[i];
        writeLiteral(file, "\n");
        writeNumber(file, rankAt(plot.metric, empire, point));
        writeLiteral(file, ". ");
        writeNumber(file, charts.ids[empire]);
        // Each row already opens with the place, so a rank chart adds no value.
        if (!isRankMetric(plot.metric)) {
            writeLiteral(file, ": ");
            writeNumber(file, valueAt(plot.metric, empire, point));
        }
    }
    writeLiteral(file, "</title></rect>");
}

void writePlanets(TextFile& file, std::int32_t planets) {
    writeNumber(file, planets);
    writeLiteral(file, planets == 1 || planets == -1 ? " planet" : " planets");
}

} // namespace

// The point must be one where the empire was seen, as this is not checked here. The rank metrics
// finish inside the switch; the other two break out to share the closing rank.
void writeValueWords(TextFile& file, int empire, int point) {
    const Course& course = charts.courses[empire];
    switch (plot.metric) {
    case ChartMetric::planetRank:
        writeLiteral(file, "rank ");
        writeNumber(file, course.planetRank[point]);
        writeLiteral(file, " by planets (");
        writePlanets(file, course.planets[point]);
        writeLiteral(file, ")");
        return;
    case ChartMetric::productionRank:
        writeLiteral(file, "rank ");
        writeNumber(file, course.productionRank[point]);
        writeLiteral(file, " by production (");
        writeNumber(file, course.production[point]);
        writeLiteral(file, course.production[point] == 1 || course.production[point] == -1 ? " point)"
                                                                                           : " points)");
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
    writeNumber(file, rankAt(plot.metric, empire, point));
}

void writeTurnColumns(TextFile& file) {
    // The limit counts turns, not points; beyond it not even the empty group is written.
    if (charts.turns > pointTipTurns) {
        return;
    }
    writeLiteral(file, "<g class=\"hit\">");
    for (int point = 0; point < charts.points; ++point) {
        writeColumn(file, point);
    }
    writeLiteral(file, "</g>\n");
}
