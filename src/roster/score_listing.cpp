// Import of the game's fixed-column score listing into the player table.
#include "roster/score_listing.hpp"

#include "platform/abort_run.hpp"
#include "platform/text_file.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "support/copy.hpp"
#include "support/number_word.hpp"

#include <cstring>

Text listingTitle;

namespace {

TextFile listingFile;
ListingPrint print;

// Row columns, counted from 1 as the game prints them.
constexpr int nameWidth = 23;
constexpr int firstRowLine = 12;
constexpr int titleLine = 5;
constexpr int deadMarkerColumn = 73;

// The number in columns first to last (cut at end) by the full rules of
// fieldNumber; kept out of line, since few fields need it.
[[gnu::noinline]] std::int32_t wordInColumns(const Text& row, int first, int end) {
    Text field;
    clearText(field);
    appendBytes(field, row.bytes + first - 1, end - first + 1);
    return fieldNumber(field);
}

// The number in columns first to last of the row (cut at the row's end),
// read in place with every blank skipped.
inline std::int32_t columnsNumber(const Text& row, int first, int last) {
    int end = last < row.length ? last : row.length;
    // Most fields hold blanks and a few decimal digits: those are read at
    // once (eight digits cannot overflow); anything else takes the full rules.
    std::int32_t value = 0;
    int digits = 0;
    int column = first;
    for (; column <= end; ++column) {
        char c = row.bytes[column - 1];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            ++digits;
        } else if (c != ' ') {
            break;
        }
    }
    if (column > end) {
        return value; // blanks alone hold no number: 0
    }
    return wordInColumns(row, first, end);
}

// A key for each slot's name, so that a row's name is compared byte by
// byte only with the slots whose key is the same.
std::uint64_t slotKeys[maxPlayers];

void mixKey(std::uint64_t& key, std::uint64_t word) {
    key = (key ^ word) * 0x100000001B3u;
    key ^= key >> 29;
}

// Whole 8-byte words, the last one overlapping the one before it, so a
// name of 23 bytes costs three loads.
std::uint64_t nameKey(const char* bytes, int length) {
    std::uint64_t key = static_cast<std::uint64_t>(length) * 0x9E3779B97F4A7C15u;
    std::uint64_t word = 0;
    if (length < 8) {
        copyBytes(reinterpret_cast<char*>(&word), bytes, length);
        mixKey(key, word);
        return key;
    }
    for (int at = 0; at + 8 < length; at += 8) {
        __builtin_memcpy(&word, bytes + at, 8);
        mixKey(key, word);
    }
    __builtin_memcpy(&word, bytes + length - 8, 8);
    mixKey(key, word);
    return key;
}

// Keys to slots: for each key, the highest slot whose name has it.
constexpr int keyTableSize = 64;
struct KeyEntry {
    std::uint64_t key;
    int slot; // -1: empty
};
KeyEntry keyTable[keyTableSize];

// Fills the table from the lowest slot up, so the highest slot of a key
// stays in it.
void buildKeyTable() {
    for (KeyEntry& entry : keyTable) {
        entry.slot = -1;
    }
    for (int slot = 0; slot < maxPlayers; ++slot) {
        std::uint64_t key = slotKeys[slot];
        unsigned at = static_cast<unsigned>(key) % keyTableSize;
        while (keyTable[at].slot >= 0 && keyTable[at].key != key) {
            at = (at + 1) % keyTableSize;
        }
        keyTable[at] = {key, slot};
    }
}

void keySlots() {
    for (int slot = 0; slot < maxPlayers; ++slot) {
        const Text& name = playerTable.slots[slot].name;
        slotKeys[slot] = nameKey(name.bytes, name.length);
    }
    buildKeyTable();
}

bool slotHolds(int slot, const char* bytes, int length) {
    const Text& name = playerTable.slots[slot].name;
    return name.length == length &&
           std::memcmp(name.bytes, bytes, static_cast<std::size_t>(length)) == 0;
}

[[noreturn]] void stopImport(const char* message, const Text& listingPath, const Text& reason) {
    closeFile(listingFile);
    dropFailureOfReadFile();
    abortRun(message, listingPath, "", reason);
}

// The slot holding the name (the row's first 23 columns), or -1. Every
// slot takes part, used or not, and the highest match wins; an empty row
// thus lands in a free slot and shows nowhere.
int slotNamed(const Text& row) {
    int length = row.length < nameWidth ? row.length : nameWidth;
    std::uint64_t key = nameKey(row.bytes, length);
    unsigned at = static_cast<unsigned>(key) % keyTableSize;
    while (keyTable[at].slot >= 0 && keyTable[at].key != key) {
        at = (at + 1) % keyTableSize;
    }
    if (keyTable[at].slot < 0) {
        return -1; // no slot's name has this key, so none is this name
    }
    if (slotHolds(keyTable[at].slot, row.bytes, length)) {
        return keyTable[at].slot;
    }
    // Two names with one key: every slot is asked, the highest first.
    for (int slot = maxPlayers - 1; slot >= 0; --slot) {
        if (slotHolds(slot, row.bytes, length)) {
            return slot;
        }
    }
    return -1;
}

// The table is full and this row's empire is new: counts the new empires
// of the rest of the listing, for the message.
[[noreturn]] void stopTooMany(const Text& listingPath, const Text& indexPath) {
    int fromIndex = loadedEmpireCount();
    int added = playerTable.count - fromIndex + 1;
    Text row;
    while (readLine(listingFile, row) && !textStartsWith(row, "---")) {
        if (slotNamed(row) < 0) {
            ++added;
        }
    }
    Text reason = listingPath;
    appendLiteral(reason, ": ");
    appendNumber(reason, fromIndex + added, 0);
    appendLiteral(reason, " empires, at most 20 fit: ");
    appendNumber(reason, fromIndex, 0);
    appendLiteral(reason, " from ");
    appendText(reason, indexPath);
    appendLiteral(reason, ", ");
    appendNumber(reason, added, 0);
    appendLiteral(reason, " new in ");
    appendText(reason, listingPath);
    stopImport("Too many empires in ", listingPath, reason);
}

void mergeRow(const Text& row, const Text& listingPath, const Text& indexPath) {
    std::uint8_t id = static_cast<std::uint8_t>(columnsNumber(row, 25, 26));
    std::int16_t planets = static_cast<std::int16_t>(columnsNumber(row, 32, 34));
    std::int32_t production = columnsNumber(row, 50, 57);
    std::uint8_t alive =
        row.length >= deadMarkerColumn && row.bytes[deadMarkerColumn - 1] == '*' ? 0 : 1;

    int match = slotNamed(row);
    if (match < 0) {
        if (playerTable.count == maxPlayers) {
            stopTooMany(listingPath, indexPath);
        }
        match = playerTable.count++;
        PlayerRecord& added = playerTable.slots[match];
        clearText(added.name);
        appendBytes(added.name, row.bytes, row.length < nameWidth ? row.length : nameWidth);
        slotKeys[match] = nameKey(added.name.bytes, added.name.length);
        buildKeyTable();
        added.planetsLast = planets;
        added.productionLast = production;
    }
    PlayerRecord& record = playerTable.slots[match];
    record.id = id;
    record.planetsCurrent = planets;
    record.productionCurrent = production;
    record.alive = alive;
}

} // namespace

Text stripBlanks(const Text& text) {
    Text stripped;
    clearText(stripped);
    for (int i = 0; i < text.length; ++i) {
        if (text.bytes[i] != ' ') {
            appendChar(stripped, text.bytes[i]);
        }
    }
    return stripped;
}

std::int32_t fieldNumber(const Text& field) {
    Text digits = stripBlanks(field);
    std::int32_t value = 0;
    parseNumberWord(digits.bytes, digits.length, value);
    return value;
}

void importScoreListing(const Text& listingPath, const Text& indexPath) {
    resetTextFile(listingFile);
    print.known = false;
    openForReading(listingFile, listingPath);
    int openFailure = takeIoFailure();
    if (openFailure != 0) {
        abortRun("Cannot locate ", listingPath, "!", failureReason(listingPath, openFailure));
    }
    startFileFingerprint(listingFile);
    keySlots();
    Text line;
    clearText(listingTitle);
    for (int number = 1; number < firstRowLine; ++number) {
        readLine(listingFile, number == titleLine ? listingTitle : line);
    }
    bool haveRow = readLine(listingFile, line);
    for (;;) {
        if (ioFailurePending()) {
            int code = takeIoFailure();
            stopImport("Error in reading ", listingPath, failureReason(listingPath, code));
        }
        if (textStartsWith(line, "---") || !haveRow) {
            break;
        }
        mergeRow(line, listingPath, indexPath);
        haveRow = readLine(listingFile, line);
    }
    // The rest of the file counts for the fingerprint too.
    print.known = finishFileFingerprint(listingFile, print.value);
    closeFile(listingFile);
    dropFailureOfReadFile();
}

ListingPrint listingPrint() {
    return print;
}
