// Import of the game's fixed-column score listing into the player table.
#pragma once

#include "support/text.hpp"

#include <cstdint>

// Line 5 of the score listing, shown in every table's third title line.
extern Text listingTitle;

// Reads the listing at listingPath: known empires get this run's values,
// new ones are appended. Ends the run when it cannot be opened or read.
void importScoreListing(const Text& listingPath);

// The text with every blank (code 32) removed; tabs and the rest stay.
Text stripBlanks(const Text& text);
// The number a listing field holds, blanks anywhere ignored; 0 when it
// holds no valid number.
std::int32_t fieldNumber(const Text& field);
