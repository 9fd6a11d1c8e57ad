// The site's lists: of its turns' pages, newest first, and of its empires'
// pages, by ID.
#pragma once

#include "io/text_file.hpp"
#include "publish/page_source.hpp"

// Gives the title (as the listing had it) of the game turn a page shows,
// or nullptr when the site does not know it.
using TurnTitle = const Text* (*)(int turn);

void writeTurnsPage(TextFile& file, const PageSource& source, TurnTitle titleOf, long long madeAt);

// An empire with a page: its ID and name, and the game turn it was last
// ranked on (0 when this turn ranks it).
struct ListedEmpire {
    int id;
    Text name;
    int lastRanked;
};

void writeEmpiresPage(TextFile& file, const PageSource& source, const ListedEmpire* empires, int count,
                      long long madeAt);
