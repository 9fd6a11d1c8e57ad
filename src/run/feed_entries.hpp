// The feeds' entries a site run gathers, part of the run's state: the last
// turns that have their page, newest first, each one's news and five first
// gathered once for both feeds.
#pragma once

#include "publish/site_feeds.hpp"
#include "publish/turn_news.hpp"
#include "support/limits.hpp"

struct FeedEntries {
    TurnNews news;
    TurnNews top;
    int count;
    FeedEntry entries[feedEntries];
    char html[feedEntries * 2 * newsCapacity];
};
