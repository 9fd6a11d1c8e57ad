// The markups the news is written in, and how a name or a title is escaped
// in each, so that no player's text can make markup of its own.
#pragma once

#include <cstdint>

// The markup the news is written in: one HTML list (UTF-8, well-formed XML
// as well, without line ends so that a JSON string can carry it), or, for
// the chat posts, one item a line, names in bold and escaped as Markdown
// (CommonMark and Discord) or as Slack's mrkdwn asks.
enum class NewsMarkup : std::uint8_t { html, markdown, slack };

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
