// The feeds' entries a site run gathers, part of the run's state: the last
// turns that have their page, newest first, each one's news and five first
// gathered once for both feeds.
#pragma once

#include "publish/news_text.hpp"
#include "support/limits.hpp"

// One entry of a feed: its game turn, its news and its five first (each an
// HTML list as TurnNews holds it), when the turn was first published and
// when it was last corrected (-1 for never).
struct FeedEntry {
    int turn;
    const char* news;
    int newsLength;
    const char* top;
    int topLength;
    long long published;
    long long corrected;
};

struct FeedEntries {
    TurnNews news;
    TurnNews top;
    int count;
    FeedEntry entries[feedEntries];
    char html[feedEntries * 2 * newsCapacity];
};
