// Import of the game's fixed-column score listing into the player table.
#pragma once

#include "support/text.hpp"

#include <cstdint>

// Line 5 of the score listing, shown in every table's third title line.
extern Text listingTitle;

// The fingerprint of the listing's bytes, when it is known (a listing that
// could not be read to its end has none).
struct ListingFingerprint {
    bool known;
    std::uint64_t value;
};

// Reads the listing at listingPath: known empires get this run's values,
// new ones are appended. Ends the run when it cannot be opened or read, or
// when its empires and the index's (read from indexPath) are more than fit.
void importScoreListing(const Text& listingPath, const Text& indexPath);

// The fingerprint of the listing the last import read.
ListingFingerprint listingFingerprint();

// The text with every blank (code 32) removed; tabs and the rest stay.
Text stripBlanks(const Text& text);
// The number a listing field holds, blanks anywhere ignored; 0 when it
// holds no valid number.
std::int32_t fieldNumber(const Text& field);
