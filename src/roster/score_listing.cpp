// Import of the game's fixed-column score listing into the player table.
#include "roster/score_listing.hpp"

#include "io/file/error_line.hpp"
#include "io/file/text_file.hpp"
#include "io/file/text_reading.hpp"
#include "io/proc/abort_run.hpp"
#include "roster/listing_warnings.hpp"
#include "roster/slot_names.hpp"
#include "support/byte_words.hpp"
#include "support/copy.hpp"
#include "support/game_turn.hpp"
#include "support/limits.hpp"
#include "support/number_word.hpp"

#include <cstring>

namespace {

// The listing is read through the run's one input file, open only while
// it is imported.
TextFile& listingFile = inputFile;

// One import: the roster it fills, the names' keys, which slots the
// listing named and, once the table is full, the keys of the new names it
// met.
struct ListingImport {
    Roster& roster;
    const Text& listingPath;
    const Text& indexPath;
    SlotNames names;
    bool namedInListing[maxPlayers];
    std::uint64_t newNameKeys[maxCountedNames];
    int newNameCount;
    // The slot of the last row merged, -1 before the first.
    int lastMatch;
};

// Row columns, counted from 1 as the game prints them.
constexpr int nameWidth = 23;
constexpr int firstRowLine = 12;
constexpr int titleLine = 5;
constexpr int deadMarkerColumn = 73;

// The number in columns first to last (cut at end) by the full rules of
// fieldNumber; kept out of line, since few fields need it.
[[gnu::noinline]] std::int32_t wordInColumns(const LineView& row, int first, int end, bool& valid) {
    Text field;
    clearText(field);
    appendBytes(field, row.bytes + first - 1, end - first + 1);
    Text digits = stripBlanks(field);
    std::int32_t value = 0;
    valid = parseNumberWord(digits.bytes, digits.length, value);
    return valid ? value : 0;
}

// The number in columns first to last of the row (cut at the row's end),
// read in place with every blank skipped.
inline std::int32_t columnsNumber(const LineView& row, int first, int last, bool& valid) {
    // The game right-aligns its numbers: such a field is read as a word.
    std::uint32_t aligned = 0;
    if (last <= row.length && alignedDigits(row.bytes + first - 1, last - first + 1, aligned)) {
        return static_cast<std::int32_t>(aligned);
    }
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
    return wordInColumns(row, first, end, valid);
}

[[noreturn]] void stopImport(const char* message, const Text& listingPath, const Text& reason) {
    closeTextFile(listingFile);
    abortRun(message, listingPath, "", reason);
}

// A listing that ends before its closing line was copied while the game
// still wrote it: the empires after the cut would keep 0 for good.
[[noreturn]] void stopUnclosed(const Text& listingPath, int lines) {
    Text rest = textOf("the listing ends at line ");
    appendNumber(rest, lines, 0);
    appendLiteral(rest, " without its closing line");
    stopImport("Error in reading ", listingPath, joinReason(listingPath, rest));
}

// Whether the row's name is one not met before; a listing with more new
// names than are kept counts the rest as they come.
bool firstMeeting(ListingImport& importing, const Text& row) {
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
void appendMissing(const ListingImport& importing, Text& reason) {
    const Text& listingPath = importing.listingPath;
    const Text& indexPath = importing.indexPath;
    Text piece = textOf("; in ");
    appendText(piece, indexPath);
    appendLiteral(piece, " but not in ");
    appendText(piece, listingPath);
    appendLiteral(piece, ": ");
    for (int slot = 0; slot < importing.roster.loadedCount; ++slot) {
        if (importing.namedInListing[slot]) {
            continue;
        }
        const Text& name = importing.roster.playerTable.slots[slot].name;
        int length = lengthWithoutTrailingBlanks(name);
        if (reason.length + piece.length + length > maxText) {
            return;
        }
        appendText(reason, piece);
        appendPlayerText(reason, name.bytes, length);
        piece = textOf(", ");
    }
}

// The table is full and this row's empire is new: counts the distinct new
// empires of the rest of the listing, for the message.
[[noreturn]] void stopTooMany(ListingImport& importing, const LineView& row) {
    const Text& listingPath = importing.listingPath;
    const Text& indexPath = importing.indexPath;
    int fromIndex = importing.roster.loadedCount;
    int added = importing.roster.playerTable.count - fromIndex;
    importing.newNameCount = 0;
    Text line;
    clearText(line);
    appendBytes(line, row.bytes, row.length);
    do {
        int slot = slotNamed(importing.names, line.bytes, line.length < nameWidth ? line.length : nameWidth);
        if (slot >= 0) {
            importing.namedInListing[slot] = true;
        } else if (firstMeeting(importing, line)) {
            ++added;
        }
    } while (readLine(listingFile, line) && !textStartsWith(line, "---"));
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
    appendMissing(importing, reason);
    stopImport("Too many empires in ", listingPath, reason);
}

void mergeRow(ListingImport& importing, const LineView& row, int line, bool tab, bool ownLineEnd) {
    PlayerTable& playerTable = importing.roster.playerTable;
    bool idValid = true;
    bool planetsValid = true;
    bool productionValid = true;
    std::uint8_t id = static_cast<std::uint8_t>(columnsNumber(row, 25, 26, idValid));
    std::int16_t planets = static_cast<std::int16_t>(columnsNumber(row, 32, 34, planetsValid));
    std::int32_t production = columnsNumber(row, 50, 57, productionValid);
    std::uint8_t alive = row.length >= deadMarkerColumn && row.bytes[deadMarkerColumn - 1] == '*' ? 0 : 1;
    RowDoubts doubts = {tab, ownLineEnd, !idValid, !planetsValid, !productionValid};
    if (anyDoubt(doubts)) {
        warnAboutRow(importing.listingPath, line, doubts);
    }

    int match = slotNamedFrom(importing.names, importing.lastMatch + 1, row.bytes,
                              row.length < nameWidth ? row.length : nameWidth);
    if (match < 0) {
        if (playerTable.count == maxPlayers) {
            stopTooMany(importing, row);
        }
        match = playerTable.count++;
        PlayerRecord& added = playerTable.slots[match];
        clearText(added.name);
        appendBytes(added.name, row.bytes, row.length < nameWidth ? row.length : nameWidth);
        keySlot(importing.names, match);
        added.planetsLast = planets;
        added.productionLast = production;
    }
    importing.namedInListing[match] = true;
    importing.lastMatch = match + 1 < playerTable.count ? match : -1;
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

ListingHeader openScoreListing(const Text& listingPath, Roster& roster) {
    roster.listingFingerprint.known = false;
    openForReading(listingFile, listingPath);
    int openFailure = listingFile.failure;
    if (openFailure != 0) {
        abortRun("Cannot locate ", listingPath, "!", failureReason(listingPath, openFailure));
    }
    startFileFingerprint(listingFile);
    if (looksLikeUtf16(listingFile)) {
        stopImport("Error in reading ", listingPath, failureReason(listingPath, utf16TextFailure));
    }
    Text line;
    clearText(roster.listingTitle);
    ListingHeader header{0, LineEndKind::none};
    for (int number = 1; number < firstRowLine; ++number) {
        header.linesRead += readLine(listingFile, number == titleLine ? roster.listingTitle : line) ? 1 : 0;
    }
    // The listing's own line end, as its first lines have it.
    header.ownEnd = listingFile.lastLineEnd;
    roster.gameTurn = gameTurnOf(roster.listingTitle.bytes, roster.listingTitle.length);
    roster.titleRest = titleRestFingerprint(roster.listingTitle.bytes, roster.listingTitle.length);
    return header;
}

void mergeScoreListing(const ListingHeader& header, const Text& listingPath, const Text& indexPath,
                       Roster& roster) {
    ListingImport importing{roster, listingPath, indexPath, {}, {}, {}, 0, -1};
    keySlots(importing.names, roster.playerTable);
    int linesRead = header.linesRead;
    // Each row is read where it lies in the buffer, as a rule.
    Text spare;
    LineView line;
    bool haveRow = readLineView(listingFile, spare, line);
    for (;;) {
        if (listingFile.failure != 0) {
            stopImport("Error in reading ", listingPath, failureReason(listingPath, listingFile.failure));
        }
        if (!haveRow) {
            stopUnclosed(listingPath, linesRead);
        }
        ++linesRead;
        if (line.length >= 3 && std::memcmp(line.bytes, "---", 3) == 0) {
            break;
        }
        LineEndKind end = listingFile.lastLineEnd;
        mergeRow(importing, line, linesRead, listingFile.lastLineHadTab,
                 end != header.ownEnd && end != LineEndKind::none);
        haveRow = readLineView(listingFile, spare, line);
    }
    warnAboutEmpiresWithoutRow(listingPath, roster, importing.namedInListing);
    for (int slot = 0; slot < maxPlayers; ++slot) {
        roster.withoutRow[slot] = slot < roster.playerTable.count && !importing.namedInListing[slot];
    }
    finishWarningsAbout(listingPath);
    // The rest of the file counts for the fingerprint too.
    roster.listingFingerprint.known = finishFileFingerprint(listingFile, roster.listingFingerprint.value);
    closeTextFile(listingFile);
}

void stopReadingListing(const Text& listingPath, const Text& reason) {
    stopImport("Error in reading ", listingPath, reason);
}

void importScoreListing(const Text& listingPath, const Text& indexPath, Roster& roster) {
    ListingHeader header = openScoreListing(listingPath, roster);
    mergeScoreListing(header, listingPath, indexPath, roster);
}
