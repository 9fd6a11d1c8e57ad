// The trailer after the index's "---" line: a tag, the fingerprint of the
// score listing that the run which wrote the index read, and the last
// values that run showed, empire by empire in slot order. The loader of
// the index stops at "---", so readers that know no trailer never see it.
#pragma once

#include "io/file/text_file.hpp"
#include "roster/roster.hpp"
#include "support/text.hpp"

#include <cstdint>

// Reads a trailer from where the index's "---" line left the file. A
// missing, foreign or malformed trailer is simply not there; a failure it
// leaves on the file, which is only closed after it, stops nothing. The loaded empires of the player table
// must be the trailer's, in the same order, for it to count. Its history line is kept as the run that last
// wrote the history left it, for the history to read (written_history.hpp).
void readIndexTrailer(TextFile& file, Roster& roster);

// When the trailer came from a run on the listing the roster read and the
// table holds just its empires, gives them the last values that run showed
// and returns true.
bool keepLastValuesOfSameListing(Roster& roster);

// Whether the trailer came from a run on another listing than the
// roster's.
bool lastListingDiffers(const Roster& roster);
// Whether the trailer came from a run on the very listing the roster read.
bool sameListingAsLast(const Roster& roster);

// Writes an empire as the index holds it: the name, then the production
// points and the planets, a line each.
void writeEmpireLines(TextFile& file, const Text& name, std::int32_t production, std::int16_t planets);

// Writes the trailer for the roster as it stands, with the history's line
// when there is one.
void writeIndexTrailer(TextFile& file, const Roster& roster, const Text& historyLine);
