// The trailer after the index's "---" line: a tag, the fingerprint of the
// score listing that the run which wrote the index read, and the last
// values that run showed, empire by empire in slot order. The loader of
// the index stops at "---", so readers that know no trailer never see it.
#pragma once

#include "io/text_file.hpp"

#include <cstdint>

// What the run that last wrote the history knew of it, kept in the index's
// trailer: when the file still has that size and fingerprint, it is the
// file that run wrote, and it need not be checked row by row again.
struct HistoryCache {
    bool present;
    long long size;
    std::uint64_t print;
    int lastTurn;
    long long lastTurnStart;
    std::uint64_t lastTitlePrint;
};

// What the index's trailer said of the history, and what this run's
// trailer will say of the history it writes. The history checks the
// numbers against the file before it trusts them.
extern HistoryCache historyCache;
extern HistoryCache plannedHistory;

// Reads a trailer from where the index's "---" line left the file. A
// missing, foreign or malformed trailer is simply not there; no failure is
// left pending either way. The loaded empires of the player table must be
// the trailer's, in the same order, for it to count.
void readIndexTrailer(TextFile& file);
void forgetIndexTrailer();

// When the trailer came from a run on a listing with this fingerprint and
// the table holds just its empires, gives them the last values that run
// showed and returns true.
bool keepLastValuesOfSameListing(std::uint64_t listingFingerprint);

// Whether the trailer came from a run on another listing than this one.
bool lastListingDiffers(std::uint64_t listingFingerprint);

// Writes an empire as the index holds it: the name, then the production
// points and the planets, a line each.
void writeEmpireLines(TextFile& file, const Text& name, std::int32_t production, std::int16_t planets);

// Writes the trailer for the table as it stands.
void writeIndexTrailer(TextFile& file, std::uint64_t listingFingerprint);
