// The page of one empire on the site: the card of this turn (its places and
// their moves, its planets and production and their shares, its status:
// alive, dead since a turn or left after one), its best places, its biggest
// gain and loss, its first turn, its lines bold over its rivals' on the
// charts, and links to the turns' pages. It reads the courses gathered for
// it, its rivals' among them.
#pragma once

#include "io/file/text_file.hpp"
#include "publish/page_source.hpp"

// The empire a page is about: its name and ID, its slot in the standings
// (-1 when this turn does not rank it, and the game turn it was last ranked
// on with its ID), and its course in the charts.
struct PageEmpire {
    const Text* name;
    int id;
    int slot;
    int lastRanked;
    int course;
};

void writeEmpirePage(TextFile& file, const PageSource& source, const PageEmpire& empire, long long madeAt);
