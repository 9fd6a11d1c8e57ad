// The trailer after the index's "---" line.
#include "roster/index_trailer.hpp"
#include "io/text_reading.hpp"

#include "roster/player_table.hpp"
#include "support/fingerprint.hpp"

namespace {

constexpr char trailerTag[] = "Stelvix index trailer 1";

struct IndexTrailer {
    bool present;
    std::uint64_t fingerprint;
    int count;
    std::int32_t productionLast[maxPlayers];
    std::int16_t planetsLast[maxPlayers];
    // What the trailer's history line says, after its tag; empty for none.
    Text historyLine;
};

IndexTrailer trailer;

bool parseFingerprint(const Text& line, std::uint64_t& value) {
    return ::parseFingerprint(line.bytes, line.length, value);
}

// Reads the empires of the trailer; false unless they are the loaded ones.
bool readEntries(TextFile& file) {
    bool same = trailer.count == playerTable.count;
    for (int slot = 0; slot < trailer.count; ++slot) {
        Text name;
        if (!readLine(file, name)) {
            return false;
        }
        same = same && textEquals(name, playerTable.slots[slot].name);
        trailer.productionLast[slot] = readNumber(file);
        trailer.planetsLast[slot] = static_cast<std::int16_t>(readNumber(file));
    }
    return same && !ioFailurePending();
}

constexpr char historyTag[] = "history ";

void writeHex(TextFile& file, std::uint64_t value) {
    char digits[fingerprintDigits];
    formatHex(value, fingerprintDigits, digits);
    writeBytes(file, digits, fingerprintDigits);
}

// The history's line, kept as it is: the history reads it.
void readHistoryLine(TextFile& file) {
    clearText(trailer.historyLine);
    Text line;
    if (readLine(file, line) && textStartsWith(line, historyTag)) {
        int tag = static_cast<int>(sizeof historyTag - 1);
        appendBytes(trailer.historyLine, line.bytes + tag, line.length - tag);
    }
}

} // namespace

void readIndexTrailer(TextFile& file) {
    trailer.present = false;
    Text line;
    if (!readLine(file, line) || !textEquals(line, trailerTag) || !readLine(file, line) ||
        !parseFingerprint(line, trailer.fingerprint)) {
        dropFailureOfReadFile();
        return;
    }
    trailer.count = readNumber(file);
    if (ioFailurePending() || trailer.count < 0 || trailer.count > maxPlayers) {
        dropFailureOfReadFile();
        return;
    }
    trailer.present = readEntries(file);
    if (!ioFailurePending()) {
        readHistoryLine(file);
    }
    dropFailureOfReadFile();
}

void forgetIndexTrailer() {
    trailer.present = false;
    clearText(trailer.historyLine);
}

const Text& trailerHistoryLine() {
    return trailer.historyLine;
}

bool keepLastValuesOfSameListing(std::uint64_t listingFingerprint) {
    if (!trailer.present || trailer.fingerprint != listingFingerprint || trailer.count != playerTable.count) {
        return false;
    }
    for (int slot = 0; slot < trailer.count; ++slot) {
        playerTable.slots[slot].productionLast = trailer.productionLast[slot];
        playerTable.slots[slot].planetsLast = trailer.planetsLast[slot];
    }
    return true;
}

bool lastListingDiffers(std::uint64_t listingFingerprint) {
    return trailer.present && trailer.fingerprint != listingFingerprint;
}

void writeIndexTrailer(TextFile& file, std::uint64_t listingFingerprint, const Text& historyLine) {
    writeLiteral(file, trailerTag);
    writeLineEnd(file);
    writeHex(file, listingFingerprint);
    writeLineEnd(file);
    writeNumber(file, playerTable.count);
    writeLineEnd(file);
    for (int slot = 0; slot < playerTable.count; ++slot) {
        const PlayerRecord& record = playerTable.slots[slot];
        writeEmpireLines(file, record.name, record.productionLast, record.planetsLast);
    }
    if (historyLine.length > 0) {
        writeLiteral(file, historyTag);
        writeText(file, historyLine);
        writeLineEnd(file);
    }
}

void writeEmpireLines(TextFile& file, const Text& name, std::int32_t production, std::int16_t planets) {
    writeText(file, name);
    writeLineEnd(file);
    writeNumber(file, production);
    writeLineEnd(file);
    writeNumber(file, planets);
    writeLineEnd(file);
}
