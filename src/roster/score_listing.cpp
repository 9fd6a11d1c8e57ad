// Import of the game's fixed-column score listing into the player table.
#include "roster/score_listing.hpp"

#include "platform/abort_run.hpp"
#include "platform/text_file.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "support/number_word.hpp"

Text listingTitle;

namespace {

TextFile listingFile;
ListingPrint print;

// Row columns, counted from 1 as the game prints them.
constexpr int nameWidth = 23;
constexpr int firstRowLine = 12;
constexpr int titleLine = 5;
constexpr int deadMarkerColumn = 73;

// Columns first to last of the row, cut at the row's end.
Text columns(const Text& row, int first, int last) {
    Text field;
    clearText(field);
    if (row.length >= first) {
        int end = last < row.length ? last : row.length;
        appendBytes(field, row.bytes + first - 1, end - first + 1);
    }
    return field;
}

[[noreturn]] void stopImport(const char* message, const Text& listingPath, const Text& reason) {
    closeFile(listingFile);
    dropFailureOfReadFile();
    abortRun(message, listingPath, "", reason);
}

// The slot holding this name, or -1. Every slot takes part, used or not,
// and the highest match wins; an empty row thus lands in a free slot and
// shows nowhere.
int slotNamed(const Text& name) {
    for (int slot = maxPlayers - 1; slot >= 0; --slot) {
        if (textEquals(playerTable.slots[slot].name, name)) {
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
        if (slotNamed(columns(row, 1, nameWidth)) < 0) {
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
    Text name = columns(row, 1, nameWidth);
    std::uint8_t id = static_cast<std::uint8_t>(fieldNumber(columns(row, 25, 26)));
    std::int16_t planets = static_cast<std::int16_t>(fieldNumber(columns(row, 32, 34)));
    std::int32_t production = fieldNumber(columns(row, 50, 57));
    std::uint8_t alive =
        row.length >= deadMarkerColumn && row.bytes[deadMarkerColumn - 1] == '*' ? 0 : 1;

    int match = slotNamed(name);
    if (match < 0) {
        if (playerTable.count == maxPlayers) {
            stopTooMany(listingPath, indexPath);
        }
        match = playerTable.count++;
        PlayerRecord& added = playerTable.slots[match];
        added.name = name;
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
