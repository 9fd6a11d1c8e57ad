// The trailer after the index's "---" line.
#include "roster/index_trailer.hpp"
#include "io/file/text_reading.hpp"

#include "support/copy.hpp"
#include "support/fingerprint.hpp"

namespace {

// Reads, compares and writes the block behind the index's empires: tag, fingerprint, count,
// entries, then an optional turn line and an optional history line. readIndexTrailer expects them
// in the order writeIndexTrailer emits them, so the two must change together. The comparing
// functions use only what was read into roster.trailer and the listing's fingerprint, so both must
// be in place before they are called.
constexpr char trailerTag[] = "Stelvix index trailer 1";

bool parseFingerprint(const Text& line, std::uint64_t& value) {
    return ::parseFingerprint(line.bytes, line.length, value);
}

// Reads the empires of the trailer; false unless they are the loaded ones.
bool readEntries(TextFile& file, IndexTrailer& trailer, const PlayerTable& playerTable) {
    // A differing count or name does not end the loop: the entries must still be consumed so that
    // the turn and history lines come next.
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
    return same && file.failure == 0;
}

constexpr char historyTag[] = "history ";

constexpr char turnTag[] = "turn ";

// "turn 53 0123456789abcdef 11": the game's turn, the title's fingerprint
// without it, the empires that run loaded. False when the line is not one.
bool parseTurnLine(const Text& line, IndexTrailer& trailer) {
    int at = static_cast<int>(sizeof turnTag - 1);
    auto number = [&](int& value) {
        int digits = 0;
        value = 0;
        // At most nine digits keep the value within an int (999999999); a tenth stays unread and
        // fails the check on what follows the number.
        for (; at < line.length && line.bytes[at] >= '0' && line.bytes[at] <= '9' && digits < 9;
             ++at, ++digits) {
            value = value * 10 + (line.bytes[at] - '0');
        }
        return digits > 0;
    };
    // The length test precedes the reads beyond the turn number, and leaves room for both blanks,
    // the fingerprint and one more digit. In the 27-byte example above, at is 7 after "53", and 7
    // + 1 + 16 + 1 = 25 is the index where 11 starts.
    if (!number(trailer.turn) || at + 1 + fingerprintDigits + 1 >= line.length || line.bytes[at] != ' ' ||
        !::parseFingerprint(line.bytes + at + 1, fingerprintDigits, trailer.titleRest)) {
        return false;
    }
    at += 1 + fingerprintDigits;
    if (line.bytes[at++] != ' ' || !number(trailer.loadedCount) || at != line.length) {
        return false;
    }
    // restoreBeforeLastRun copies this many entries, so it must not exceed those readEntries
    // filled.
    return trailer.loadedCount <= trailer.count;
}

// The turn's line, when there is one, then the history's, kept as it is:
// the history reads it.
void readTurnAndHistoryLines(TextFile& file, IndexTrailer& trailer) {
    clearText(trailer.historyLine);
    trailer.hasTurn = false;
    Text line;
    bool read = readLine(file, line);
    if (read && textStartsWith(line, turnTag)) {
        // A malformed turn line leaves hasTurn false but is still consumed, so the history line
        // after it is found.
        trailer.hasTurn = parseTurnLine(line, trailer);
        read = readLine(file, line);
    }
    if (read && textStartsWith(line, historyTag)) {
        int tag = static_cast<int>(sizeof historyTag - 1);
        appendBytes(trailer.historyLine, line.bytes + tag, line.length - tag);
    }
}

} // namespace

void readIndexTrailer(TextFile& file, Roster& roster) {
    IndexTrailer& trailer = roster.trailer;
    trailer.present = false;
    trailer.hasTurn = false;
    clearText(trailer.historyLine);
    Text line;
    if (!readLine(file, line) || !textEquals(line, trailerTag) || !readLine(file, line) ||
        !parseFingerprint(line, trailer.fingerprint)) {
        return;
    }
    trailer.count = readNumber(file);
    if (file.failure != 0 || trailer.count < 0 || trailer.count > maxPlayers) {
        return;
    }
    trailer.present = readEntries(file, trailer, roster.playerTable);
    // Done even when the empires did not match: the history line is kept although present is
    // false. Code that uses the turn must therefore test present as well as hasTurn.
    if (file.failure == 0) {
        readTurnAndHistoryLines(file, trailer);
    }
}

bool keepLastValuesOfSameListing(Roster& roster) {
    const IndexTrailer& trailer = roster.trailer;
    PlayerTable& playerTable = roster.playerTable;
    // readEntries compared the names at loading time; the count is compared again here because a
    // table that has gained empires since then no longer matches the trailer.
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

bool sameListingAsLast(const Roster& roster) {
    return roster.listingFingerprint.known && roster.trailer.present &&
           roster.trailer.fingerprint == roster.listingFingerprint.value;
}

// Not the negation of sameListingAsLast: both are false when the listing's fingerprint is unknown
// or no trailer was accepted.
bool lastListingDiffers(const Roster& roster) {
    return roster.listingFingerprint.known && roster.trailer.present &&
           roster.trailer.fingerprint != roster.listingFingerprint.value;
}

void writeIndexTrailer(TextFile& file, const Roster& roster, const Text& historyLine) {
    const PlayerTable& playerTable = roster.playerTable;
    writeLiteral(file, trailerTag);
    writeLineEnd(file);
    writeFingerprint(file, roster.listingFingerprint.value);
    writeLineEnd(file);
    writeNumber(file, playerTable.count);
    writeLineEnd(file);
    for (int slot = 0; slot < playerTable.count; ++slot) {
        const PlayerRecord& record = playerTable.slots[slot];
        // The last values go here while the index's main part holds the current ones, so that a
        // re-run on the same listing can show them again.
        writeEmpireLines(file, record.name, record.productionLast, record.planetsLast);
    }
    int turn = roster.gameTurn;
    if (turn >= 0) {
        writeLiteral(file, turnTag);
        writeNumber(file, turn);
        writeLiteral(file, " ");
        writeFingerprint(file, roster.titleRest);
        writeLiteral(file, " ");
        writeNumber(file, roster.loadedCount);
        writeLineEnd(file);
    }
    if (historyLine.length > 0) {
        writeLiteral(file, historyTag);
        writeText(file, historyLine);
        writeLineEnd(file);
    }
}

void writeEmpireLines(TextFile& file, const Text& name, std::int32_t production, std::int16_t planets) {
    // Written in place when the buffer has the room for the longest.
    char* out = roomInPlace(file, maxText + 3 * 2 + 2 * decimalCapacity);
    if (out != nullptr) {
        char* at = out;
        copyBytes(at, name.bytes, name.length);
        at += name.length;
        __builtin_memcpy(at, "\r\n", 2);
        // The number goes behind the line end just written, and at then moves over both. With a
        // 3-byte name, production 125 and planets 7, at goes 3, 8, 11, and the closing line end
        // makes 13 bytes.
        at += 2 + putDecimal(at + 2, production);
        __builtin_memcpy(at, "\r\n", 2);
        at += 2 + putDecimal(at + 2, planets);
        __builtin_memcpy(at, "\r\n", 2);
        wroteInPlace(file, static_cast<int>(at + 2 - out));
        return;
    }
    writeText(file, name);
    writeLineEnd(file);
    writeNumber(file, production);
    writeLineEnd(file);
    writeNumber(file, planets);
    writeLineEnd(file);
}
