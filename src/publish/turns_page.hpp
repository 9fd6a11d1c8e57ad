// The site's list of its turns' pages, newest first.
#pragma once

#include "io/text_file.hpp"
#include "publish/page_source.hpp"

// Gives the title (as the listing had it) of the game turn a page shows,
// or nullptr when the site does not know it.
using TurnTitle = const Text* (*)(int turn);

void writeTurnsPage(TextFile& file, const PageSource& source, TurnTitle titleOf, long long madeAt);
