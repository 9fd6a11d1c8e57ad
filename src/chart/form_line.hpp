// The form of an empire at a glance: a sparkline of its places over the
// last ten turns, for a row of the tables.
#pragma once

#include "io/file/text_file.hpp"
#include "roster/standings.hpp"

// The cell of the slot's empire's places by planets (or by production),
// as gathered in the charts: inline SVG in the row's text colour, the first
// place at the top and the game's deepest at the foot, a gap for a turn
// without its row, and the places in words for a screen reader (and as its
// tooltip).
void writeFormCell(TextFile& file, const Standings& standings, int slot, bool planets);
