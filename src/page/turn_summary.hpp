// What a turn's ranking tells in a few words, for the news and the list of
// turns: who leads, who moved, who was eliminated.
#pragma once

#include "roster/standings.hpp"

// Dead this turn while it still held planets the turn before.
bool eliminatedThisTurn(const Standings& standings, int slot);
// The places an empire moved in a ranking (up when positive), as the news
// counts them: 0 for one new this turn or gone from the listing.
int movedPlaces(const Standings& standings, int slot, bool planets);
// The first slot of an order that is in the listing, or -1.
int firstListed(const Standings& standings, const std::uint8_t* order);

// What the list of turns says of a turn, from its ranking: the leader by
// planets, the biggest mover (the largest move in either ranking, as the
// news counts moves; ties go to the ranking by planets, then to the lower
// ID) and who was eliminated. Slots of the standings, -1 for none.
struct TurnSummary {
    int leader;
    int mover;
    // Places, up when positive, and in which ranking.
    int moved;
    bool moverByPlanets;
    bool eliminated[maxPlayers];
    int eliminatedCount;
};
TurnSummary summarizeTurn(const Standings& standings);
