// The trailer after the index's "---" line.
#include "roster/index_trailer.hpp"

#include "roster/player_table.hpp"

namespace {

constexpr char trailerTag[] = "Stelvix index trailer 1";
constexpr int fingerprintDigits = 16;

struct IndexTrailer {
    bool present;
    std::uint64_t fingerprint;
    int count;
    std::int32_t productionLast[maxPlayers];
    std::int16_t planetsLast[maxPlayers];
};

IndexTrailer trailer;

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool parseFingerprint(const Text& line, std::uint64_t& value) {
    if (line.length != fingerprintDigits) {
        return false;
    }
    value = 0;
    for (int i = 0; i < line.length; ++i) {
        int digit = hexValue(line.bytes[i]);
        if (digit < 0) {
            return false;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}

// Reads the empires of the trailer; false unless they are the loaded ones.
bool readEntries(TextFile& file) {
    for (int slot = 0; slot < trailer.count; ++slot) {
        Text name;
        if (!readLine(file, name) || !textEquals(name, playerTable.slots[slot].name)) {
            return false;
        }
        trailer.productionLast[slot] = readNumber(file);
        trailer.planetsLast[slot] = static_cast<std::int16_t>(readNumber(file));
    }
    return !ioFailurePending();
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
    trailer.present = !ioFailurePending() && trailer.count == playerTable.count &&
                      readEntries(file);
    dropFailureOfReadFile();
}

void forgetIndexTrailer() {
    trailer.present = false;
}

bool keepLastValuesOfSameListing(std::uint64_t listingFingerprint) {
    if (!trailer.present || trailer.fingerprint != listingFingerprint ||
        trailer.count != playerTable.count) {
        return false;
    }
    for (int slot = 0; slot < trailer.count; ++slot) {
        playerTable.slots[slot].productionLast = trailer.productionLast[slot];
        playerTable.slots[slot].planetsLast = trailer.planetsLast[slot];
    }
    return true;
}

void writeIndexTrailer(TextFile& file, std::uint64_t listingFingerprint) {
    Text digits;
    clearText(digits);
    for (int shift = 4 * (fingerprintDigits - 1); shift >= 0; shift -= 4) {
        appendChar(digits, "0123456789abcdef"[(listingFingerprint >> shift) & 0xF]);
    }
    writeLiteral(file, trailerTag);
    writeLineEnd(file);
    writeText(file, digits);
    writeLineEnd(file);
    writeNumber(file, playerTable.count);
    writeLineEnd(file);
    for (int slot = 0; slot < playerTable.count; ++slot) {
        const PlayerRecord& record = playerTable.slots[slot];
        writeEmpireLines(file, record.name, record.productionLast, record.planetsLast);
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
