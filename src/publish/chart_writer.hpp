// One chart of the game's course as inline SVG, with its legend.
#pragma once

#include "io/text_file.hpp"
#include "publish/chart_data.hpp"

// Writes the chart of the gathered course, its scale settled.
void writeChart(TextFile& file, ChartMetric metric);
