// The site's feeds of turns: Atom (RFC 4287) and JSON Feed 1.1, an entry
// for each of the last turns with its news and the five first by planets,
// linking the turn's page. The feed's id comes from the title without its turn number,
// an entry's from that and the turn, so both stay the same from run to run.
#pragma once

#include "io/text_file.hpp"
#include "publish/page_source.hpp"
#include "publish/turn_news.hpp"

// One entry of a feed: its game turn, its news and its five first (each an
// HTML list as TurnNews holds it).
struct FeedEntry {
    int turn;
    const char* news;
    int newsLength;
    const char* top;
    int topLength;
};
// Gives the feed's entry at index (0 the newest).
using FeedEntryMaker = FeedEntry (*)(int index, void* context);

// The feeds, with count entries (newest first) that make gives.
void writeAtomFeed(TextFile& file, const PageSource& source, int count, FeedEntryMaker make, void* context,
                   long long madeAt);
void writeJsonFeed(TextFile& file, const PageSource& source, int count, FeedEntryMaker make, void* context,
                   long long madeAt);
