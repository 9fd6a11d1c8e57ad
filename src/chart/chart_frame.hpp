// What frames a chart of the game's course: its SVG element, title and
// description, and its caption and legend, keyed by the empires' IDs.
#pragma once

#include "chart/chart_data.hpp"
#include "io/file/text_file.hpp"

// Opens the figure with its caption, and its SVG element up to the axes'
// titles (the plot's left edge settled).
void writeChartHeading(TextFile& file, ChartMetric metric);
// Closes the SVG element; the legend, then the figure's end.
void writeChartLegend(TextFile& file);
// The legend in its parts, for a legend written in pieces: the SVG
// element's end and the list's start; an empire's entry up to its class
// (" me" for the page's own empire) and after it; the list's and the
// figure's end.
void writeLegendStart(TextFile& file);
void writeLegendEntryStart(TextFile& file, int empire);
void writeLegendEntryRest(TextFile& file, int empire);
void writeLegendEnd(TextFile& file);
// The class " x7" that the site's "#e7" finds empire 7's line by, when the
// charts are marked.
void writeSiteMark(TextFile& file, int empire);
