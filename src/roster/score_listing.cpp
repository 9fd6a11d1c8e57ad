// Import of the game's fixed-column score listing into the player table.
#include "roster/score_listing.hpp"

#include "platform/abort_run.hpp"
#include "platform/text_file.hpp"
#include "roster/player_table.hpp"
#include "support/number_word.hpp"

Text listingTitle;

namespace {

TextFile listingFile;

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

[[noreturn]] void stopImport(const char* message, const Text& listingPath) {
    closeFile(listingFile);
    dropFailureOfReadFile();
    abortRun(message, listingPath, "");
}

void mergeRow(const Text& row, const Text& listingPath) {
    Text name = columns(row, 1, nameWidth);
    std::uint8_t id = static_cast<std::uint8_t>(fieldNumber(columns(row, 25, 26)));
    std::int16_t planets = static_cast<std::int16_t>(fieldNumber(columns(row, 32, 34)));
    std::int32_t production = fieldNumber(columns(row, 50, 57));
    std::uint8_t alive =
        row.length >= deadMarkerColumn && row.bytes[deadMarkerColumn - 1] == '*' ? 0 : 1;

    // Every slot takes part, used or not, and the highest match wins; an
    // empty row thus lands in a free slot and shows nowhere.
    int match = -1;
    for (int slot = maxPlayers - 1; slot >= 0 && match < 0; --slot) {
        if (textEquals(playerTable.slots[slot].name, name)) {
            match = slot;
        }
    }
    if (match < 0) {
        if (playerTable.count == maxPlayers) {
            stopImport("Too many empires in ", listingPath);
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

void importScoreListing(const Text& listingPath) {
    resetTextFile(listingFile);
    openForReading(listingFile, listingPath);
    if (takeIoFailure() != 0) {
        abortRun("Cannot locate ", listingPath, "!");
    }
    Text line;
    clearText(listingTitle);
    for (int number = 1; number < firstRowLine; ++number) {
        readLine(listingFile, number == titleLine ? listingTitle : line);
    }
    bool haveRow = readLine(listingFile, line);
    for (;;) {
        if (ioFailurePending()) {
            stopImport("Error in reading ", listingPath);
        }
        if (textStartsWith(line, "---") || !haveRow) {
            break;
        }
        mergeRow(line, listingPath);
        haveRow = readLine(listingFile, line);
    }
    closeFile(listingFile);
    dropFailureOfReadFile();
}
