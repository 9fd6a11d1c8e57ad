// Where a chart's points and values fall in its view box.
#include "chart/chart_plot.hpp"

// Turns points and values into whole view-box units, reading the shared plot and charts, so the
// metric, left edge and scales must be settled first.
ChartPlot plot;

long long xOf(int point) {
    return charts.points <= 1 ? (plot.plotLeft + plotRight) / 2
                              : plot.plotLeft + static_cast<long long>(point) * (plotRight - plot.plotLeft) /
                                                    (charts.points - 1);
}

long long yOf(std::int64_t value) {
    if (isRankMetric(plot.metric)) {
        int places = charts.lowestRank - 1;
        return places == 0 ? (plotTop + plotBottom) / 2
                           : plotTop + (value - 1) * (plotBottom - plotTop) / places;
    }
    int metric = static_cast<int>(plot.metric);
    std::int64_t span = charts.high[metric] - charts.low[metric];
    // With low 0 and high 100, 25 lands at 420 - 91 = 329; a span of 0 divides by 1.
    return plotBottom - (value - charts.low[metric]) * (plotBottom - plotTop) / (span == 0 ? 1 : span);
}
