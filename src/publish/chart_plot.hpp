// The plot of the chart being written: what it shows, where its points and
// values fall in the view box of 800 by 600 units.
#pragma once

#include "publish/chart_data.hpp"

inline constexpr int plotRight = 690;
inline constexpr int plotTop = 30;
inline constexpr int plotBottom = 530;
// Points get their own hover target up to this many turns.
inline constexpr int pointTipTurns = 100;

struct ChartPlot {
    ChartMetric metric;
    // Right of the axis labels.
    int plotLeft;
};
extern ChartPlot plot;

long long xOf(int point);
long long yOf(std::int64_t value);
