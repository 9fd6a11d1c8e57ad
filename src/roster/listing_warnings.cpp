// Warnings about the listing's rows.
#include "roster/listing_warnings.hpp"

#include "io/abort_run.hpp"

namespace {

void warnAtLine(const Text& path, int number, const char* what) {
    Text rest = textOf("line ");
    appendNumber(rest, number, 0);
    appendLiteral(rest, what);
    warnAbout(path, rest);
}

} // namespace

// The checks are independent, so one row can give up to five warnings, each on its own line: a
// tab, a line end and three bad fields.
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

// Only slots below loadedCount are looked at: those after them were appended from a row of the
// listing, so they cannot lack one.
void warnAboutEmpiresWithoutRow(const Text& listingPath, const Roster& roster, const bool* namedInListing) {
    Text rest = textOf("no row for ");
    bool any = false;
    const char tail[] = " (kept with 0; --forget removes it)";
    constexpr int tailLength = static_cast<int>(sizeof tail - 1);
    // The length rest may reach while the path, the tail and 2 more bytes still fit in maxText.
    int room = maxText - 2 - listingPath.length - tailLength;
    for (int slot = 0; slot < roster.loadedCount; ++slot) {
        if (namedInListing[slot]) {
            continue;
        }
        const Text& name = roster.playerTable.slots[slot].name;
        int length = lengthWithoutTrailingBlanks(name);
        // The 2 is for the separator, counted even before the first name. The first name that does
        // not fit ends the list, even if a shorter one follows.
        if (rest.length + 2 + length > room) {
            appendLiteral(rest, any ? ", ..." : "...");
            // Set here too, so the warning still goes out when not even the first name fitted.
            any = true;
            break;
        }
        if (any) {
            appendLiteral(rest, ", ");
        }
        appendBytes(rest, name.bytes, length);
        any = true;
    }
    if (any) {
        appendLiteral(rest, tail);
        warnAbout(listingPath, rest);
    }
}
