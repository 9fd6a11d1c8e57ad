// The trailer after the index's "---" line.
#include "roster/index_trailer.hpp"
#include "io/text_reading.hpp"

#include "support/fingerprint.hpp"

namespace {

constexpr char trailerTag[] = "Stelvix index trailer 1";

bool parseFingerprint(const Text& line, std::uint64_t& value) {
    return ::parseFingerprint(line.bytes, line.length, value);
}

// Reads the empires of the trailer; false unless they are the loaded ones.
bool readEntries(TextFile& file, IndexTrailer& trailer, const PlayerTable& playerTable) {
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
void readHistoryLine(TextFile& file, IndexTrailer& trailer) {
    clearText(trailer.historyLine);
    Text line;
    if (readLine(file, line) && textStartsWith(line, historyTag)) {
        int tag = static_cast<int>(sizeof historyTag - 1);
        appendBytes(trailer.historyLine, line.bytes + tag, line.length - tag);
    }
}

} // namespace

void readIndexTrailer(TextFile& file, Roster& roster) {
    IndexTrailer& trailer = roster.trailer;
    trailer.present = false;
    clearText(trailer.historyLine);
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
    trailer.present = readEntries(file, trailer, roster.playerTable);
    if (!ioFailurePending()) {
        readHistoryLine(file, trailer);
    }
    dropFailureOfReadFile();
}

bool keepLastValuesOfSameListing(Roster& roster) {
    const IndexTrailer& trailer = roster.trailer;
    PlayerTable& playerTable = roster.playerTable;
    if (!roster.listingFingerprint.known || !trailer.present ||
        trailer.fingerprint != roster.listingFingerprint.value || trailer.count != playerTable.count) {
        return false;
    }
    for (int slot = 0; slot < trailer.count; ++slot) {
        playerTable.slots[slot].productionLast = trailer.productionLast[slot];
        playerTable.slots[slot].planetsLast = trailer.planetsLast[slot];
    }
    return true;
}

bool lastListingDiffers(const Roster& roster) {
    return roster.listingFingerprint.known && roster.trailer.present &&
           roster.trailer.fingerprint != roster.listingFingerprint.value;
}

void writeIndexTrailer(TextFile& file, const Roster& roster, const Text& historyLine) {
    const PlayerTable& playerTable = roster.playerTable;
    writeLiteral(file, trailerTag);
    writeLineEnd(file);
    writeHex(file, roster.listingFingerprint.value);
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
