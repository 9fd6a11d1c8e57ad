// The history as the run that last wrote it knew it, as the index's trailer
// keeps it: when the file still has the size and the fingerprint that run
// wrote, and a row of the last turn starts where it says, it is the file
// that run wrote and need not be checked row by row again.
#pragma once

#include "history/history_summary.hpp"
#include "io/file/text_file.hpp"
#include "support/text.hpp"

#include <cstdint>

struct WrittenHistory {
    bool present;
    long long size;
    std::uint64_t fingerprint;
    int lastTurn;
    long long lastTurnStart;
    std::uint64_t lastTitleFingerprint;
};

// Reads the trailer's line "<size> <fingerprint> <turn> <turn start>
// <title fingerprint>"; not present when it is empty or malformed.
WrittenHistory writtenHistoryOf(const Text& line);
// The line for the trailer.
Text historyLineOf(const WrittenHistory& history);

// Whether written can describe a history at all: present, and its size,
// its turn and where that turn starts agree. Only then is a file read to
// be compared with it.
bool mayMatchWrittenHistory(const WrittenHistory& written);
// True, with the summary filled in, when the file, open at its start and
// read to its end, is the one written describes.
bool matchesWrittenHistory(const WrittenHistory& written, TextFile& file, HistorySummary& summary);
