// The markups the news is written in, and how a name or a title is escaped
// in each, so that no player's text can make markup of its own.
#pragma once

#include "publish/news_text.hpp"

// The pieces of a markup: the list around the items, an item, a name.
struct MarkupPieces {
    const char* listOpen;
    const char* itemOpen;
    const char* itemClose;
    const char* boldOpen;
    const char* boldClose;
    const char* listClose;
};
const MarkupPieces& markupPieces(NewsMarkup markup);

// Code page 437 text (a title) as the markup shows it: UTF-8, control bytes
// as "?", escaped as names are. Writes whole characters only, at most
// capacity bytes, and returns how many.
int markUpText(const char* bytes, int count, NewsMarkup markup, char* out, int capacity);
