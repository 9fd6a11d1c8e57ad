// Warnings about the listing's rows.
#include "roster/listing_warnings.hpp"

#include "io/file/error_line.hpp"
#include "io/proc/abort_run.hpp"

namespace {

// Turns doubts about the listing into warnings and leaves the roster unchanged. Row doubts give
// one warning each, with the line number; empires without a row share a single warning, shortened
// to fit. nextWithoutRow drives that second kind by stepping through the loaded slots.
void warnAtLine(const Text& path, int number, const char* what) {
    Text rest = textOf("line ");
    appendNumber(rest, number, 0);
    appendLiteral(rest, what);
    warnAbout(path, rest);
}

// The first slot from this one on that the listing has no row for, or
// the index's count.
int nextWithoutRow(const Roster& roster, const bool* namedInListing, int slot) {
    while (slot < roster.loadedCount && namedInListing[slot]) {
        ++slot;
    }
    return slot;
}

} // namespace

void warnAboutRow(const Text& listingPath, int line, const RowDoubts& doubts) {
    if (doubts.tab) {
        warnAtLine(listingPath, line, " holds a tab: its columns are read as they stand");
    }
    if (doubts.ownLineEnd) {
        warnAtLine(listingPath, line, " ends with a CR or LF of its own: a line end inside a row?");
    }
    const struct {
        bool bad;
        const char* what;
    } fields[] = {
        {doubts.badId, " has no number in its ID field (taken as 0)"},
        {doubts.badPlanets, " has no number in its planets field (taken as 0)"},
        {doubts.badProduction, " has no number in its production field (taken as 0)"},
    };
    for (const auto& field : fields) {
        if (field.bad) {
            warnAtLine(listingPath, line, field.what);
        }
    }
}

void warnAboutEmpiresWithoutRow(const Text& listingPath, const Roster& roster, const bool* namedInListing) {
    const char tail[] = " (kept with 0; --forget removes it)";
    constexpr int tailLength = static_cast<int>(sizeof tail - 1);
    // The names take what the line leaves after the path and the tail;
    // while another name follows, room stays for ", ..." after this one.
    int room = warningRoom - 2 - listingPath.length - tailLength;
    Text rest = textOf("no row for ");
    bool first = true;
    int slot = nextWithoutRow(roster, namedInListing, 0);
    // Every loaded empire has a row, so no warning is due.
    if (slot == roster.loadedCount) {
        return;
    }
    while (slot < roster.loadedCount) {
        const Text& name = roster.playerTable.slots[slot].name;
        int length = lengthWithoutTrailingBlanks(name);
        // Looked up before this name is added, because whether another follows decides if room for
        // ", ..." must be held back.
        int after = nextWithoutRow(roster, namedInListing, slot + 1);
        int separator = first ? 0 : 2;
        int ellipsis = after < roster.loadedCount ? 5 : 0;
        // Say room is 40 and three 10-byte names are missing. The first needs 11 + 0 + 10 + 5 =
        // 26, the second 21 + 2 + 10 + 5 = 38, and both go in. The last needs 33 + 2 + 10 = 45, so
        // ", ..." takes its place and ends at 38.
        if (rest.length + separator + length + ellipsis > room) {
            appendLiteral(rest, separator > 0 ? ", ..." : "...");
            break;
        }
        if (separator > 0) {
            appendLiteral(rest, ", ");
        }
        appendPlayerText(rest, name.bytes, length);
        first = false;
        slot = after;
    }
    appendLiteral(rest, tail);
    warnAbout(listingPath, rest);
}
