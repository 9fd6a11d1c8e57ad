// The trailer after the index's "---" line: a tag, the fingerprint of the
// score listing that the run which wrote the index read, and the last
// values that run showed, empire by empire in slot order. The loader of
// the index stops at "---", so readers that know no trailer never see it.
#pragma once

#include "io/text_file.hpp"
#include "support/text.hpp"

#include <cstdint>

// Reads a trailer from where the index's "---" line left the file. A
// missing, foreign or malformed trailer is simply not there; no failure is
// left pending either way. The loaded empires of the player table must be
// the trailer's, in the same order, for it to count.
void readIndexTrailer(TextFile& file);
void forgetIndexTrailer();

// The trailer's line about the history, after its tag "history ", as the
// run that last wrote the history left it; empty when there is none. The
// history reads it (written_history.hpp).
const Text& trailerHistoryLine();

// When the trailer came from a run on a listing with this fingerprint and
// the table holds just its empires, gives them the last values that run
// showed and returns true.
bool keepLastValuesOfSameListing(std::uint64_t listingFingerprint);

// Whether the trailer came from a run on another listing than this one.
bool lastListingDiffers(std::uint64_t listingFingerprint);

// Writes an empire as the index holds it: the name, then the production
// points and the planets, a line each.
void writeEmpireLines(TextFile& file, const Text& name, std::int32_t production, std::int16_t planets);

// Writes the trailer for the table as it stands, with the history's line
// when there is one.
void writeIndexTrailer(TextFile& file, std::uint64_t listingFingerprint, const Text& historyLine);
