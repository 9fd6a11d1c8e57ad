// The site's feeds of turns: Atom (RFC 4287) and JSON Feed 1.1, an entry
// for the turn with its news and the five first by planets, linking the
// turn's page. The feed's id comes from the title without its turn number,
// an entry's from that and the turn, so both stay the same from run to run.
#pragma once

#include "io/text_file.hpp"
#include "publish/page_source.hpp"
#include "publish/turn_news.hpp"

void writeAtomFeed(TextFile& file, const PageSource& source, const TurnNews& news, const TurnNews& top,
                   int turn, long long madeAt);
void writeJsonFeed(TextFile& file, const PageSource& source, const TurnNews& news, const TurnNews& top,
                   int turn, long long madeAt);
