// The run's empires as one record: the player table and its totals, what
// the listing said of the game, how many empires the index held, and what
// the index's trailer remembers of the run before.
#pragma once

#include "roster/player_table.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstdint>

// The fingerprint of the listing's bytes, when it is known (a listing that
// could not be read to its end has none).
struct ListingFingerprint {
    bool known;
    std::uint64_t value;
};

// The trailer after the index's "---" line: the listing the last run read
// and the last values it showed, so that a re-run of that listing shows
// them again.
struct IndexTrailer {
    bool present;
    std::uint64_t fingerprint;
    int count;
    std::int32_t productionLast[maxPlayers];
    std::int16_t planetsLast[maxPlayers];
    // What the trailer's history line says, after its tag; empty for none.
    Text historyLine;
    // The game's turn of the listing that run read, when its title gave
    // one: the number, the fingerprint of the title without it, and how
    // many of that run's empires came from the index before it.
    bool hasTurn;
    int turn;
    std::uint64_t titleRest;
    int loadedCount;
};

struct Roster {
    PlayerTable playerTable;
    // The sums of the empires' current values, in 64 bits: hexadecimal
    // listing values can overflow 32.
    std::int64_t totalPlanets;
    std::int64_t totalProduction;
    // Line 5 of the score listing, shown in every table's third title line.
    Text listingTitle;
    // The game's turn the title carries (-1 for none), and the title's
    // fingerprint without it.
    int gameTurn;
    std::uint64_t titleRest;
    ListingFingerprint listingFingerprint;
    // Slots 0 to loadedCount - 1 came from the index, the rest are new.
    int loadedCount;
    // Whether there was an index file to load.
    bool indexExisted;
    IndexTrailer trailer;
    // By slot: the index keeps the empire, but this run's listing has no
    // row for it. It keeps 0 this turn.
    bool withoutRow[maxPlayers];
};

// Whether the empire of the slot has left the game: the index keeps it,
// the listing no longer has it. The reports rank it as ever, with 0; the
// page, the site and the news say that it left.
inline bool hasLeftGame(const Roster& roster, int slot) {
    return roster.withoutRow[slot];
}

// The totals of the table's current values.
void computeTotals(Roster& roster);
