// The charts' style: the lines' colours and dashes, and the CSS-only
// highlight of the empire under the pointer (its line or its legend entry).
#pragma once

#include "io/file/text_file.hpp"

// Writes the rules the page's charts need into its style sheet, for a page
// of that background colour (0xrrggbb).
void writeChartStyle(TextFile& file, unsigned ground);
