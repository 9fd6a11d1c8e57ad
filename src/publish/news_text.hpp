// The news of a turn as text in its markup: what the turn pages, the
// feeds and the chat posts carry, and what the run's state keeps of it for
// the feeds.
#pragma once

#include "support/limits.hpp"

#include <cstdint>

// The markup the news is written in: one HTML list (UTF-8, well-formed XML
// as well, without line ends so that a JSON string can carry it), or, for
// the chat posts, one item a line, names in bold and escaped as Markdown
// (CommonMark and Discord) or as Slack's mrkdwn asks.
enum class NewsMarkup : std::uint8_t { html, markdown, slack };

// The news in its markup; as much as fits in newsCapacity bytes.
struct TurnNews {
    int length;
    // Set when a piece did not fit: the item it belonged to is dropped.
    bool full;
    NewsMarkup markup;
    char html[newsCapacity];
};
