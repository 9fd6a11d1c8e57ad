// The page of one empire on the site: its row this turn, its best places,
// its biggest gain and loss, its first turn and the turn it died, its lines
// on the charts, and links to the turns' pages. It reads the courses the
// turn page's charts gathered.
#pragma once

#include "io/text_file.hpp"
#include "publish/page_source.hpp"

// Writes the page of the empire at slot of the standings (its place in ID
// order is its course in the charts).
void writeEmpirePage(TextFile& file, const PageSource& source, int slot, int course, long long madeAt);
