// The news of a turn, from its ranking: who leads, who moved two places or
// more in either ranking, the biggest gain and loss in planets and in
// production, who was eliminated and who is new. Ties are named in ID
// order. The turn pages and both feeds carry it.
#pragma once

#include "page/news_markup.hpp"
#include "publish/news_text.hpp"
#include "publish/page_source.hpp"
#include "support/limits.hpp"

void gatherTurnNews(TurnNews& news, const Standings& standings, NewsMarkup markup = NewsMarkup::html);
// The five first by planets, as an ordered list in the same form.
void gatherTopFive(TurnNews& news, const Standings& standings);
// The five first of one ranking (by planets, else by production) for a
// chat post: one line each in the markup, its place, name, value and move
// ("1. **Name**: 31 planets (up 2)").
void gatherTopFiveLines(TurnNews& news, const Standings& standings, NewsMarkup markup, bool byPlanets);
