// The site's feeds of turns: Atom (RFC 4287) and JSON Feed 1.1, an entry
// for each of the last turns with its news and the five first by planets,
// linking the turn's page. The feed's title and id come from the title
// without its turn number, an entry's id from that and the turn, so all
// stay the same from run to run; each entry keeps the time its turn was
// first published.
#pragma once

#include "io/file/text_file.hpp"
#include "publish/page_source.hpp"
#include "state/feed_entries.hpp"

// Gives the feed's entry at index (0 the newest).
using FeedEntryMaker = FeedEntry (*)(int index, void* context);

// The feeds, with count entries (newest first) that make gives; their
// links relative, or absolute where the source's site has an address. The
// Atom feed was updated when its latest entry was, or at madeAt for none.
void writeAtomFeed(TextFile& file, const PageSource& source, int count, FeedEntryMaker make, void* context,
                   long long madeAt);
void writeJsonFeed(TextFile& file, const PageSource& source, int count, FeedEntryMaker make, void* context);
