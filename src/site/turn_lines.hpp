// What the list of turns says of a past turn, taken from the places the
// archive gave its rows as the history was read, instead of ranking the
// turn again.
#pragma once

#include "site/turns_page.hpp"

// The line of an archived turn (before this run's), as turnLineOf tells it
// of the turn's ranking (archivedTurn), its names the archive's. False,
// with nothing to go by, when the archive's places may not be the tables'
// (rows out of ID order, planets past the table's 16 bits, more rows than
// the table holds, an empire that changed its ID): that turn is ranked
// again.
bool archivedTurnLine(int turn, TurnLine& line);
