// The trailer after the index's "---" line.
#include "roster/index_trailer.hpp"
#include "io/text_reading.hpp"

#include "roster/player_table.hpp"

#include <charconv>

HistoryCache historyCache;
HistoryCache plannedHistory;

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

// A number of 1 to 18 decimal digits, nothing else.
bool parseDecimal(const Text& word, std::uint64_t& value) {
    constexpr int maxDigits = 18;
    const char* end = word.bytes + word.length;
    if (word.length == 0 || word.length > maxDigits || word.bytes[0] < '0' || word.bytes[0] > '9') {
        return false;
    }
    auto [stop, fault] = std::from_chars(word.bytes, end, value);
    return fault == std::errc() && stop == end;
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

// "history <size> <fingerprint> <turn> <turn start> <title fingerprint>".
void readHistoryLine(TextFile& file) {
    historyCache = {};
    Text line;
    if (!readLine(file, line) || !textStartsWith(line, historyTag)) {
        return;
    }
    long long numbers[5] = {};
    int field = 0;
    int at = static_cast<int>(sizeof historyTag - 1);
    for (; field < 5 && at < line.length; ++field) {
        int end = at;
        while (end < line.length && line.bytes[end] != ' ') {
            ++end;
        }
        Text word;
        clearText(word);
        appendBytes(word, line.bytes + at, end - at);
        std::uint64_t value = 0;
        bool hex = field == 1 || field == 4;
        if (hex ? !parseFingerprint(word, value) : !parseDecimal(word, value)) {
            return;
        }
        numbers[field] = static_cast<long long>(value);
        at = end + 1;
    }
    // A turn past any a history can hold would not survive the cast.
    constexpr long long maxTurn = 1000000000;
    if (field == 5 && at >= line.length && numbers[2] <= maxTurn) {
        historyCache = {true,
                        numbers[0],
                        static_cast<std::uint64_t>(numbers[1]),
                        static_cast<int>(numbers[2]),
                        numbers[3],
                        static_cast<std::uint64_t>(numbers[4])};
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
    historyCache = {};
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

void writeIndexTrailer(TextFile& file, std::uint64_t listingFingerprint) {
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
    if (plannedHistory.present) {
        writeLiteral(file, historyTag);
        writeNumber(file, plannedHistory.size);
        writeLiteral(file, " ");
        writeHex(file, plannedHistory.print);
        writeLiteral(file, " ");
        writeNumber(file, plannedHistory.lastTurn);
        writeLiteral(file, " ");
        writeNumber(file, plannedHistory.lastTurnStart);
        writeLiteral(file, " ");
        writeHex(file, plannedHistory.lastTitlePrint);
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
