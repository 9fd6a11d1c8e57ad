// Import of the game's fixed-column score listing into the player table.
#pragma once

#include "io/file/text_file.hpp"
#include "roster/roster.hpp"
#include "support/text.hpp"

#include <cstdint>

// Reads the listing at listingPath into the roster: its title and
// fingerprint; known empires get this run's values, new ones are appended.
// Ends the run when it cannot be opened or read, or when its empires and
// the index's (read from indexPath) are more than fit.
void importScoreListing(const Text& listingPath, const Text& indexPath, Roster& roster);

// The same in two steps, so the run can look at the title before the rows
// are merged: the first opens the listing and reads its title into the
// roster, the second merges the rows and closes it.
struct ListingHeader {
    int linesRead;
    LineEndKind ownEnd;
};
ListingHeader openScoreListing(const Text& listingPath, Roster& roster);
void mergeScoreListing(const ListingHeader& header, const Text& listingPath, const Text& indexPath,
                       Roster& roster);
// Ends the run between the two steps, as a listing that cannot be read.
[[noreturn]] void stopReadingListing(const Text& listingPath, const Text& reason);

// The text with every blank (code 32) removed; tabs and the rest stay.
Text stripBlanks(const Text& text);
// The number a listing field holds, blanks anywhere ignored; 0 when it
// holds no valid number.
std::int32_t fieldNumber(const Text& field);
