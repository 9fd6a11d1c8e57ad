// The page of one empire on the site: its row this turn, its best places,
// its biggest gain and loss, its first turn and the turn it died, its lines
// on the charts, and links to the turns' pages. It reads the courses the
// turn page's charts gathered.
#pragma once

#include "io/text_file.hpp"
#include "publish/page_source.hpp"

// The empire a page is about: its name and ID, its slot in the standings
// (-1 when this turn does not rank it, and the game turn it was last ranked
// on), and its course in the charts.
struct PageEmpire {
    const Text* name;
    int id;
    int slot;
    int lastRanked;
    int course;
};

void writeEmpirePage(TextFile& file, const PageSource& source, const PageEmpire& empire, long long madeAt);
