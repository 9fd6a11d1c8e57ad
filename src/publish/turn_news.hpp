// The news of a turn, from its ranking: who leads, who moved two places or
// more in either ranking, the biggest gain and loss in planets and in
// production, who was eliminated and who is new. Ties are named in ID
// order. The turn pages and both feeds carry it.
#pragma once

#include "publish/page_source.hpp"

// The news as one HTML list (UTF-8, well-formed XML as well, without line
// ends so that a JSON string can carry it); as much as fits.
inline constexpr int newsCapacity = 16 * 1024;
struct TurnNews {
    int length;
    // Set when a piece did not fit: the item it belonged to is dropped.
    bool full;
    char html[newsCapacity];
};

void gatherTurnNews(TurnNews& news, const Standings& standings);
// The five first by planets, as an ordered list in the same form.
void gatherTopFive(TurnNews& news, const Standings& standings);
