// Import of the game's fixed-column score listing into the player table.
#include "roster/score_listing.hpp"

#include "io/abort_run.hpp"
#include "io/text_file.hpp"
#include "io/text_reading.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "roster/slot_names.hpp"
#include "support/copy.hpp"
#include "support/number_word.hpp"

#include <cstring>

Text listingTitle;

namespace {

// The keys of the new names a full table met, each counted once.
constexpr int maxCountedNames = 512;

// The import's run state: the listing, its fingerprint, which slots it
// named and, once the table is full, the keys of the new names it met.
struct ListingImport {
    TextFile listingFile;
    ListingFingerprint lastPrint;
    bool namedInListing[maxPlayers];
    std::uint64_t newNameKeys[maxCountedNames];
    int newNameCount;
};
ListingImport importing;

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

[[noreturn]] void stopImport(const char* message, const Text& listingPath, const Text& reason) {
    closeTextFile(importing.listingFile);
    dropFailureOfReadFile();
    abortRun(message, listingPath, "", reason);
}

// Whether the row's name is one not met before; a listing with more new
// names than are kept counts the rest as they come.
bool firstMeeting(const Text& row) {
    std::uint64_t key = nameKey(row.bytes, row.length < nameWidth ? row.length : nameWidth);
    for (int i = 0; i < importing.newNameCount; ++i) {
        if (importing.newNameKeys[i] == key) {
            return false;
        }
    }
    if (importing.newNameCount < maxCountedNames) {
        importing.newNameKeys[importing.newNameCount++] = key;
    }
    return true;
}

// "; in players.idx but not in scores.lst: A, B": the empires the operator
// may remove from the index, as many whole names as fit.
void appendMissing(Text& reason, const Text& listingPath, const Text& indexPath) {
    Text piece = textOf("; in ");
    appendText(piece, indexPath);
    appendLiteral(piece, " but not in ");
    appendText(piece, listingPath);
    appendLiteral(piece, ": ");
    for (int slot = 0; slot < loadedEmpireCount(); ++slot) {
        if (importing.namedInListing[slot]) {
            continue;
        }
        const Text& name = playerTable.slots[slot].name;
        int length = name.length;
        while (length > 0 && name.bytes[length - 1] == ' ') {
            --length;
        }
        if (reason.length + piece.length + length > maxText) {
            return;
        }
        appendText(reason, piece);
        appendBytes(reason, name.bytes, length);
        piece = textOf(", ");
    }
}

// The table is full and this row's empire is new: counts the distinct new
// empires of the rest of the listing, for the message.
[[noreturn]] void stopTooMany(const Text& row, const Text& listingPath, const Text& indexPath) {
    int fromIndex = loadedEmpireCount();
    int added = playerTable.count - fromIndex;
    importing.newNameCount = 0;
    Text line = row;
    do {
        int slot = slotNamed(line.bytes, line.length < nameWidth ? line.length : nameWidth);
        if (slot >= 0) {
            importing.namedInListing[slot] = true;
        } else if (firstMeeting(line)) {
            ++added;
        }
    } while (readLine(importing.listingFile, line) && !textStartsWith(line, "---"));
    Text rest;
    clearText(rest);
    appendNumber(rest, fromIndex + added, 0);
    appendLiteral(rest, " empires, at most ");
    appendNumber(rest, maxPlayers, 0);
    appendLiteral(rest, " fit: ");
    appendNumber(rest, fromIndex, 0);
    appendLiteral(rest, " from ");
    appendText(rest, indexPath);
    appendLiteral(rest, ", ");
    appendNumber(rest, added, 0);
    appendLiteral(rest, " new in ");
    appendText(rest, listingPath);
    Text reason = joinReason(listingPath, rest);
    appendMissing(reason, listingPath, indexPath);
    stopImport("Too many empires in ", listingPath, reason);
}

void mergeRow(const Text& row, const Text& listingPath, const Text& indexPath) {
    std::uint8_t id = static_cast<std::uint8_t>(columnsNumber(row, 25, 26));
    std::int16_t planets = static_cast<std::int16_t>(columnsNumber(row, 32, 34));
    std::int32_t production = columnsNumber(row, 50, 57);
    std::uint8_t alive = row.length >= deadMarkerColumn && row.bytes[deadMarkerColumn - 1] == '*' ? 0 : 1;

    int match = slotNamed(row.bytes, row.length < nameWidth ? row.length : nameWidth);
    if (match < 0) {
        if (playerTable.count == maxPlayers) {
            stopTooMany(row, listingPath, indexPath);
        }
        match = playerTable.count++;
        PlayerRecord& added = playerTable.slots[match];
        clearText(added.name);
        appendBytes(added.name, row.bytes, row.length < nameWidth ? row.length : nameWidth);
        keySlot(match);
        added.planetsLast = planets;
        added.productionLast = production;
    }
    importing.namedInListing[match] = true;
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
    resetTextFile(importing.listingFile);
    importing.lastPrint.known = false;
    openForReading(importing.listingFile, listingPath);
    int openFailure = takeIoFailure();
    if (openFailure != 0) {
        abortRun("Cannot locate ", listingPath, "!", failureReason(listingPath, openFailure));
    }
    startFileFingerprint(importing.listingFile);
    keySlots();
    std::memset(importing.namedInListing, 0, sizeof importing.namedInListing);
    Text line;
    clearText(listingTitle);
    for (int number = 1; number < firstRowLine; ++number) {
        readLine(importing.listingFile, number == titleLine ? listingTitle : line);
    }
    bool haveRow = readLine(importing.listingFile, line);
    for (;;) {
        if (ioFailurePending()) {
            int code = takeIoFailure();
            stopImport("Error in reading ", listingPath, failureReason(listingPath, code));
        }
        if (textStartsWith(line, "---") || !haveRow) {
            break;
        }
        mergeRow(line, listingPath, indexPath);
        haveRow = readLine(importing.listingFile, line);
    }
    // The rest of the file counts for the fingerprint too.
    importing.lastPrint.known = finishFileFingerprint(importing.listingFile, importing.lastPrint.value);
    closeTextFile(importing.listingFile);
    dropFailureOfReadFile();
}

ListingFingerprint listingFingerprint() {
    return importing.lastPrint;
}
