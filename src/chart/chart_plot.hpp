// The plot of the chart being written: what it shows, where its points and
// values fall in the view box of 800 by 500 units.
#pragma once

#include "chart/chart_data.hpp"

inline constexpr int viewWidth = 800;
inline constexpr int viewHeight = 500;
inline constexpr int plotRight = 690;
// Room above the plot for the value axis's title, below it for the turns
// and the turn axis's title.
inline constexpr int plotTop = 56;
inline constexpr int plotBottom = 420;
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
