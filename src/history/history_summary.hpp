// What the history holds, as the run found it: read whole, or vouched for
// by the line the index's trailer keeps.
#pragma once

#include "support/fingerprint.hpp"

#include <cstdint>

struct HistorySummary {
    bool exists;
    // The number of the last turn in the file, 0 for none.
    int lastTurn;
    // The fingerprint of the last turn's title.
    std::uint64_t lastTitleFingerprint;
    // Where the last turn's first row starts, and the file's size, as this
    // program writes the file.
    long long lastTurnStart;
    long long size;
    // Whether the file is byte for byte as this program writes it (CR LF,
    // no byte order mark, quotes only where needed); a file that a
    // spreadsheet or an editor saved is rewritten so.
    bool canonical;
    // The fingerprints of the file's bytes before the last turn, and of all.
    Fingerprint beforeLastTurn;
    Fingerprint whole;
};
