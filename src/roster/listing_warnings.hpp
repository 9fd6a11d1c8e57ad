// What the listing holds that the import takes as it stands but may not be
// what the game meant: said on standard error, one line each, while the
// run goes on as before.
#pragma once

#include "roster/roster.hpp"
#include "support/text.hpp"

// What a row of the listing holds that its columns may not mean.
struct RowDoubts {
    bool tab;
    // A line end of its own: a CR or LF inside the row, not the listing's.
    bool ownLineEnd;
    // The fields that hold something besides blanks and a number.
    bool badId;
    bool badPlanets;
    bool badProduction;
};

inline bool anyDoubt(const RowDoubts& doubts) {
    return doubts.tab || doubts.ownLineEnd || doubts.badId || doubts.badPlanets || doubts.badProduction;
}

// Says what is doubtful about the row at that line of the listing.
void warnAboutRow(const Text& listingPath, int line, const RowDoubts& doubts);

// Names, in one line, each empire of the index that has no row in the
// listing: it keeps 0 this turn.
void warnAboutEmpiresWithoutRow(const Text& listingPath, const Roster& roster, const bool* namedInListing);
