// One framed ranking table: three title lines, two heading lines and a row
// per empire, on a shaded backdrop with a drop shadow.
#pragma once

#include "support/text.hpp"

// The text of a title, heading or row line, built before it is written.
extern Text lineText;

// Writes the table in the player table's current order. The title literal
// opens the third title line; the table number (1 to 3) selects the few
// bytes of the ANSI file in which the later tables differ.
void writeRankingTable(const char* rankingTitle, int tableNumber);
