// The player table: index file, score listing import, totals and orderings.
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"

#include "io/proc/output_file.hpp"
#include "io/stage/transaction.hpp"

#include "harness.hpp"
#include "os/process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// A listing row with each field in its columns.
std::string row(const std::string& name, const std::string& id, const std::string& planets,
                const std::string& production, char marker = ' ') {
    std::string r = name;
    // Cuts or pads the name to 23 columns, so a name taken from a row carries its trailing blanks.
    // Each later resize does the same for the gap before the next field, and a value too long for
    // its gap would be cut.
    r.resize(23, ' ');
    // The blank fills column 24, so an ID of " 3" puts its digit in column 26.
    r += ' ' + id; // columns 24 to 26
    r.resize(31, ' ');
    r += planets; // columns 32 to 34
    r.resize(49, ' ');
    r += production; // columns 50 to 57
    r.resize(72, ' ');
    r += marker; // column 73
    return r;
}

std::string listing(const std::vector<std::string>& rows, const std::string& title = "Game 1") {
    std::string text;
    for (int line = 1; line <= 11; ++line) {
        text += (line == 5 ? title : "header " + std::to_string(line)) + "\r\n";
    }
    for (const std::string& r : rows) {
        text += r + "\r\n";
    }
    return text + "---------\r\nafter the end\r\n";
}

// One slot as plain values, so that a test can compare the whole table with a single equality. The
// initializers in the tests follow this field order: name, ID, planets current and last,
// production current and last, alive.
struct Empire {
    std::string name;
    int id;
    int planetsCurrent;
    int planetsLast;
    int productionCurrent;
    int productionLast;
    int alive;
    bool operator==(const Empire&) const = default;
};

// GoogleTest finds this operator by argument lookup and prints both tables with it when a
// comparison fails. The quotes make trailing blanks in a name visible.
std::ostream& operator<<(std::ostream& out, const Empire& e) {
    return out << '"' << e.name << "\" id " << e.id << " planets " << e.planetsCurrent << '/' << e.planetsLast
               << " production " << e.productionCurrent << '/' << e.productionLast << " alive " << e.alive;
}

// The run's empires and its files, kept as the run keeps them.
Roster roster;
// Global like the roster and the two paths, because callModule is handed functions without
// parameters: what they work on has to be set before the call and looked at after it.
Transaction transaction;

// Copies the used slots in slot order, so a comparison checks the number of empires and their
// order as well as their values.
std::vector<Empire> table() {
    std::vector<Empire> empires;
    for (int slot = 0; slot < roster.playerTable.count; ++slot) {
        const PlayerRecord& r = roster.playerTable.slots[slot];
        empires.push_back({str(r.name), r.id, r.planetsCurrent, r.planetsLast, r.productionCurrent,
                           r.productionLast, r.alive});
    }
    return empires;
}

Text indexPath;
Text listingPath;

// The order matters: the index fills the slots with names and last values, the import then matches
// its rows against those names, and the totals are summed over the merged table. Starting from a
// fresh Roster keeps one call's empires out of the next.
void loadAndImport() {
    roster = Roster{};
    initPlayerTable(roster.playerTable);
    loadPlayerIndex(indexPath, roster);
    importScoreListing(listingPath, indexPath, roster);
    computeTotals(roster);
}

// Gives the loaded empires their last values as current ones, so that a
// save writes back what was loaded.
void makeCurrent() {
    for (int slot = 0; slot < roster.playerTable.count; ++slot) {
        PlayerRecord& record = roster.playerTable.slots[slot];
        record.productionCurrent = record.productionLast;
        record.planetsCurrent = record.planetsLast;
    }
}

// Saves without a trailer, as a run whose listing has no fingerprint, and
// commits as a run does: a failure there stops it too.
void saveIndex() {
    // The flag is cleared on a copy, so the roster the test looks at afterwards stays as the
    // import left it.
    Roster unprinted = roster;
    unprinted.listingFingerprint.known = false;
    savePlayerIndex(indexPath, nullptr, unprinted, Text{}, transaction);
    commitOutputs(transaction);
}

// Each test gets its own scratch folder, and SetUp points the global paths into it. run() writes
// the input files and loads them, save() writes the table back, and both leave their screen output
// in console.
class PlayerRoster : public ::testing::Test {
protected:
    void SetUp() override {
        startModules();
        // The transaction is global and outlives a test, so it is started anew here before a save
        // can add to it.
        startTransaction(transaction, false);
        indexPath = textFrom(folder.path("players.idx"));
        listingPath = textFrom(folder.path("scores.lst"));
    }
    // Loads the index (when given) and imports the listing; returns the
    // exit status, -1 when both returned.
    int run(const std::string* index, const std::string& scores) {
        // A null index leaves the folder as it is. Usually that means no index exists, but a test
        // may write players.idx itself and then pass null to have that file read.
        if (index != nullptr) {
            folder.write("players.idx", *index);
        }
        folder.write("scores.lst", scores);
        return callModule(loadAndImport, console);
    }
    // Needs a run() before it, since it writes the global roster. The status is -1 when the save
    // and its commit returned, and 1 when a failure stopped them.
    int save() {
        return callModule(saveIndex, console);
    }
    // The first console line of a load. It is printed even when there is no index to read.
    std::string indexLine() const {
        return "Reading " + folder.path("players.idx") + ".\r\n";
    }
    FakeSystem fake;
    ScratchFolder folder;
    // Holds the output of the latest call alone: after a run() and a save(), the tests expect just
    // the lines of the save.
    std::string console;
};

const std::string vael = "Vaels" + std::string(18, ' '); // 23 columns

// With no earlier values to compare against, the row's 12 planets and 4567 production fill the
// last values too. The '*' in column 73 gives alive 0, where a blank gives 1.
TEST_F(PlayerRoster, ANewEmpireTakesItsRowAsCurrentAndLastValues) {
    ASSERT_EQ(run(nullptr, listing({row(vael, " 3", " 12", "    4567", '*')})), -1);
    EXPECT_EQ(table(), (std::vector<Empire>{{vael, 3, 12, 12, 4567, 4567, 0}}));
    EXPECT_EQ(console, indexLine() + "Creating new player index\r\n");
    EXPECT_EQ(str(roster.listingTitle), "Game 1");
}

TEST_F(PlayerRoster, AKnownEmpireKeepsItsLastValues) {
    // An index entry is three lines: name, production, planets. The 4000 and 10 become the last
    // values, while the row supplies the ID and the current 12 and 4567.
    std::string index = vael + "\r\n4000\r\n10\r\n---\r\n";
    ASSERT_EQ(run(&index, listing({row(vael, " 3", " 12", "    4567")})), -1);
    EXPECT_EQ(table(), (std::vector<Empire>{{vael, 3, 12, 10, 4567, 4000, 1}}));
    EXPECT_EQ(console, indexLine());
}

TEST_F(PlayerRoster, NamesMatchExactlyWithTheirBlanks) {
    // The index name has 5 bytes and the row's name 23, so they do not match. The old empire stays
    // in its slot with ID and current values 0, and the row opens a second slot as a new empire.
    std::string index = "Vaels\r\n4000\r\n10\r\n---\r\n";
    ASSERT_EQ(run(&index, listing({row(vael, " 3", " 12", "    4567")})), -1);
    EXPECT_EQ(table(),
              (std::vector<Empire>{{"Vaels", 0, 0, 10, 0, 4000, 1}, {vael, 3, 12, 12, 4567, 4567, 1}}));
}

// An index that holds a name twice: the row goes to the later slot, though
// the row before it points to the earlier one.
TEST_F(PlayerRoster, ANameHeldTwiceTakesItsRowInTheLaterSlot) {
    std::string dup = "Dup" + std::string(20, ' ');
    std::string first = "First" + std::string(18, ' ');
    // The two "Dup" entries differ in their last values, 2 and 3, which shows which slot took the
    // row: ID 7 and the current values 8 and 9 land beside the 3.
    std::string index = first + "\r\n1\r\n1\r\n" + dup + "\r\n2\r\n2\r\n" + dup + "\r\n3\r\n3\r\n---\r\n";
    ASSERT_EQ(run(&index, listing({row(first, " 1", "  5", "       6"), row(dup, " 7", "  8", "       9")})),
              -1);
    EXPECT_EQ(table(), (std::vector<Empire>{
                           {first, 1, 5, 1, 6, 1, 1}, {dup, 0, 0, 2, 0, 2, 1}, {dup, 7, 8, 3, 9, 3, 1}}));
}

TEST_F(PlayerRoster, ListingFieldsFollowTheColumnRules) {
    std::string shortRow = row("Short", " 1", "  5", "      77");
    // Cutting at 60 columns keeps the production field, which ends in column 57, but drops the
    // marker column. A missing marker counts as alive.
    shortRow.resize(60);
    // The letter spoils the planets field, which becomes 0, while blanks inside a number are
    // dropped: " 1 234 5" reads as 12345.
    std::string letter = row("Letter", " 2", " 1x", " 1 234 5");
    std::string twice = row("Twice", " 4", "  1", "       1");
    // A second row for a name already in the table updates that slot instead of adding one. ID,
    // current values and marker come from this row (9, 2, 2, '*'), while the last values stay at
    // the 1 and 1 of the first.
    std::string again = row("Twice", " 9", "  2", "       2", '*');
    // A row shorter than the name field gives a name of its own length, without padding, and 0 for
    // the fields it lacks.
    std::string cut = "Cut";
    // Tabs are not blanks: "\t6" and " 7\t" both fail as numbers and give 0. The dollar sign marks
    // hexadecimal, so "$0000010" is 16.
    std::string tabbed = row("Tabbed", "\t6", " 7\t", "$0000010");
    // The empty row between the others leaves no slot in the expected table.
    std::vector<std::string> rows = {shortRow, letter, twice, cut, again, "", tabbed};
    ASSERT_EQ(run(nullptr, listing(rows, "  Title  ")), -1);
    std::string pad(18, ' ');
    EXPECT_EQ(table(), (std::vector<Empire>{
                           {"Short" + pad, 1, 5, 5, 77, 77, 1},
                           {"Letter" + std::string(17, ' '), 2, 0, 0, 12345, 12345, 1},
                           {"Twice" + pad, 9, 2, 1, 2, 1, 0},
                           {"Cut", 0, 0, 0, 0, 0, 1},
                           {"Tabbed" + std::string(17, ' '), 0, 0, 0, 16, 16, 1},
                       }));
    EXPECT_EQ(str(roster.listingTitle), "  Title  ");
}

TEST_F(PlayerRoster, AFirstRowOfDashesMergesNothing) {
    std::string index = "Kept\r\n5\r\n6\r\n---\r\n";
    // Three dashes are enough to close the listing, so the row behind them is not merged and the
    // loaded empire keeps 0 for its current values.
    ASSERT_EQ(run(&index, listing({"---", row(vael, " 3", " 12", "    4567")})), -1);
    EXPECT_EQ(table(), (std::vector<Empire>{{"Kept", 0, 0, 6, 0, 5, 1}}));
}

// A listing that ends before its closing line (copied while the game still
// wrote it) stops the run: the empires after the cut would keep 0 for good.
TEST_F(PlayerRoster, AListingCutBeforeItsClosingLineStopsTheRun) {
    // Eleven header lines and two rows make 13 lines before the closing one. The first 200 bytes
    // end in the second row, which starts at byte 185, and a line begun but not finished still
    // counts, so that case also reports 13. In the last case the byte 0x1A ends the text, so the
    // dashes behind it do not close the listing.
    const std::string full = listing({row("A", " 1", "  1", "1"), row("B", " 2", "  2", "2")});
    const struct {
        std::string scores;
        int endsAt;
    } cases[] = {
        {"", 0},
        {"one\r\ntwo\r\n", 2},
        {full.substr(0, full.find("---")), 13},
        {full.substr(0, 200), 13}, // inside the second row
        {full.substr(0, full.find("---")) + "\x1a---\r\n", 13},
    };
    for (const auto& c : cases) {
        // Discards messages left from before, so the check below sees those of this case alone.
        takeErrors();
        ASSERT_EQ(run(nullptr, c.scores), 1) << c.endsAt;
        EXPECT_EQ(console, indexLine() + "Creating new player index\r\nError in reading " +
                               folder.path("scores.lst") + "\r\nAborting...\r\n");
        EXPECT_EQ(takeErrors(), "stelvix: " + folder.path("scores.lst") + ": the listing ends at line " +
                                    std::to_string(c.endsAt) + " without its closing line" + errorLineEnd);
    }
    // The same listing with its closing line goes through, which ties the stops above to the cut
    // and not to the rows.
    ASSERT_EQ(run(nullptr, full), -1);
    EXPECT_EQ(roster.playerTable.count, 2);
}

TEST_F(PlayerRoster, TheIndexFormatKeepsSixteenBitPlanetsAndSignedProduction) {
    // Planets wrap to 16 bits: 70000 - 65536 = 4464. "--- " with a trailing blank is not the
    // closing line but a name, whose values $10 and +3 read as 16 and 3. The exact "---" ends the
    // index, so the line behind it is ignored.
    std::string index = "One\r\n-12\r\n70000\r\n--- \r\n$10\r\n+3\r\n---\r\nNot read\r\n";
    ASSERT_EQ(run(&index, listing({})), -1);
    EXPECT_EQ(table(), (std::vector<Empire>{{"One", 0, 0, 4464, 0, -12, 1}, {"--- ", 0, 0, 3, 0, 16, 1}}));
}

TEST_F(PlayerRoster, EveryValueTheIndexHoldsIsReadBackAfterASave) {
    // The lowest values of both fields, in hexadecimal: $80000000 is -2147483648 in 32 bits and
    // $8000 is -32768 in 16. A save writes them in decimal, and reading that text must give the
    // same numbers again.
    std::string index = "Low\r\n$80000000\r\n$8000\r\n---\r\n";
    ASSERT_EQ(run(&index, listing({})), -1);
    for (int slot = 0; slot < roster.playerTable.count; ++slot) {
        // A listing without rows leaves the current values at 0, and those are what a save writes,
        // so the loaded ones are copied over first.
        roster.playerTable.slots[slot].productionCurrent = roster.playerTable.slots[slot].productionLast;
        roster.playerTable.slots[slot].planetsCurrent = roster.playerTable.slots[slot].planetsLast;
    }
    ASSERT_EQ(save(), -1);
    EXPECT_EQ(folder.read("players.idx"), "Low\r\n-2147483648\r\n-32768\r\n---\r\n");
    std::string saved = folder.read("players.idx");
    ASSERT_EQ(run(&saved, listing({})), -1) << console;
    // The literal 2147483648 does not fit an int of 32 bits, hence the lowest value is written as
    // a subtraction.
    EXPECT_EQ(table(), (std::vector<Empire>{{"Low", 0, 0, -32768, 0, -2147483647 - 1, 1}}));
}

TEST_F(PlayerRoster, AnIndexWithoutEmpiresStartsANewOne) {
    // An empty file, a bare closing line, and one without a line end are all treated like a
    // missing index, with the same message.
    for (const std::string index : {"", "---\r\n", "---"}) {
        ASSERT_EQ(run(&index, listing({})), -1);
        EXPECT_EQ(roster.playerTable.count, 0);
        EXPECT_EQ(console, indexLine() + "Creating new player index\r\n");
    }
}

TEST_F(PlayerRoster, AnIndexThatEndsEarlyKeepsWhatItHas) {
    // Unlike the listing, the index may lack its closing line. The second empire has its
    // production, 7, but no planets line, so its planets stay 0.
    std::string index = "One\r\n5\r\n6\r\nTwo\r\n7";
    ASSERT_EQ(run(&index, listing({})), -1);
    EXPECT_EQ(table(), (std::vector<Empire>{{"One", 0, 0, 6, 0, 5, 1}, {"Two", 0, 0, 0, 0, 7, 1}}));
}

// Every way the index or the listing stops the run, each with its message.
TEST_F(PlayerRoster, AnIndexOrListingThatCannotBeReadStopsTheRun) {
    // Twenty entries without a closing line, a full table to which a case adds a 21st empire,
    // either in the index itself or by a row in the listing.
    std::string twenty;
    for (int i = 1; i <= 20; ++i) {
        twenty += "Empire " + std::to_string(i) + "\r\n1\r\n1\r\n";
    }
    const std::string none = "<none>";
    const std::string folderMark = "<folder>";
    struct Case {
        const char* name;
        std::string index;  // none: no file, folderMark: a folder
        std::string scores; // likewise
        Operation failing;  // with inject, the first operation of this kind fails
        bool inject;
        std::string message; // the line before "Aborting...", path appended
        bool listingNamed;
    } cases[] = {
        {"letter in a number", "One\r\n5\r\n6\r\nTwo\r\nseven\r\n8\r\n---\r\n", listing({}), Operation::read,
         false, "Error in reading ", false},
        {"point in a number", "One\r\n5\r\n6.5\r\n---\r\n", listing({}), Operation::read, false,
         "Error in reading ", false},
        {"index is a folder", folderMark, listing({}), Operation::read, false, "Error in reading ", false},
        {"index read fails", "One\r\n5\r\n6\r\n---\r\n", listing({}), Operation::read, true,
         "Error in reading ", false},
        {"21 empires in the index", twenty + "Empire 21\r\n1\r\n1\r\n---\r\n", listing({}), Operation::read,
         false, "Too many empires in ", false},
        {"a 21st from the listing", twenty + "---\r\n", listing({row("Newcomer", " 1", "  1", "1")}),
         Operation::read, false, "Too many empires in ", true},
        {"no listing", none, none, Operation::read, false, "Cannot locate ", true},
        {"listing is a folder", none, folderMark, Operation::read, false, "Cannot locate ", true},
        {"listing read fails", none, listing({row("A", " 1", "  1", "1")}), Operation::read, true,
         "Error in reading ", true},
    };
    for (const Case& c : cases) {
        // A folder for each case keeps files of one case from reaching the next. The global paths
        // are therefore pointed away from the fixture's folder.
        ScratchFolder own;
        indexPath = textFrom(own.path("players.idx"));
        listingPath = textFrom(own.path("scores.lst"));
        for (auto [name, content] : {std::pair{"players.idx", c.index}, {"scores.lst", c.scores}}) {
            if (content == folderMark) {
                std::filesystem::create_directory(own.path(name));
            } else if (content != none) {
                own.write(name, content);
            }
        }
        if (c.inject) {
            // The first read fails. Where an index exists that is the index's read; the listing
            // case has no index, so there the first read falls on the listing.
            countOperations(1, c.failing);
        }
        // EXPECT and not ASSERT, because a return from here would skip stopCounting and leave the
        // failure armed.
        EXPECT_EQ(callModule(loadAndImport, console), 1) << c.name;
        stopCounting();
        std::string named = c.listingNamed ? str(listingPath) : str(indexPath);
        std::string ending = std::string(c.message == "Cannot locate " ? "!" : "");
        // The line about a new index is expected just where no index file exists; a folder in its
        // place is an error instead.
        std::string expected = "Reading " + str(indexPath) + ".\r\n" +
                               (c.index == none ? "Creating new player index\r\n" : "") + c.message + named +
                               ending + "\r\nAborting...\r\n";
        EXPECT_EQ(console, expected) << c.name;
    }
}

// The empires without a row are named as far as the line has room, and the
// line, at most 255 bytes, always ends with its reason. The listing's path
// is 65 bytes, so that eleven names and ", ..." fill the line exactly.
TEST_F(PlayerRoster, TheNoRowWarningEndsWithItsReasonWithinTheLine) {
    // Two-digit numbers make each name 9 bytes long, which the byte count of the line depends on.
    auto empires = [](int from, int to) {
        std::string lines;
        for (int i = from; i <= to; ++i) {
            lines += "Empire " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n1\r\n1\r\n";
        }
        return lines;
    };
    // The fixed text takes 18 + 13 bytes around the 65 of the path and 35 for the reason, 131 in
    // all, which leaves 124 for names. Eleven names with their separators take 11 * 9 + 10 * 2 =
    // 119, so 5 bytes remain: room for ", ..." or ", Ash", but not for ", Ashe".
    std::string eleven =
        "Empire 01, Empire 02, Empire 03, Empire 04, Empire 05, Empire 06, Empire 07, "
        "Empire 08, Empire 09, Empire 10, Empire 11";
    const struct {
        const char* name;
        std::string index;
        std::vector<std::string> rows;
        std::string names;
    } cases[] = {
        {"twenty, none listed", empires(1, 20) + "---\r\n", {}, eleven + ", ..."},
        {"an empty name among twenty, listed",
         empires(1, 19) + "\r\n1\r\n1\r\n---\r\n",
         {""},
         eleven + ", ..."},
        {"a 21st after the closing line", empires(1, 20) + "---\r\n" + empires(21, 21), {}, eleven + ", ..."},
        {"eleven fit whole", empires(1, 11) + "---\r\n", {}, eleven},
        {"the last one fits without the ellipsis",
         empires(1, 11) + "Ash\r\n1\r\n1\r\n---\r\n",
         {},
         eleven + ", Ash"},
        {"one more does not", empires(1, 11) + "Ashe\r\n1\r\n1\r\n---\r\n", {}, eleven + ", ..."},
    };
    std::string listingName = "scores.lst";
    // Checked before the subtraction below, which is unsigned and would wrap to a huge count if
    // the folder's path were already too long.
    ASSERT_LT(folder.path("").size() + listingName.size(), 65u);
    listingName.insert(0, 65 - folder.path("").size() - listingName.size(), 'x');
    listingPath = textFrom(folder.path(listingName));
    for (const auto& c : cases) {
        folder.write("players.idx", c.index);
        folder.write(listingName, listing(c.rows));
        takeErrors();
        // Calls the module directly, since run() would write the listing as scores.lst and not
        // under the padded name.
        ASSERT_EQ(callModule(loadAndImport, console), -1) << c.name;
        std::string line = "stelvix: warning: " + str(listingPath) + ": no row for " + c.names +
                           " (kept with 0; --forget removes it)";
        EXPECT_EQ(takeErrors(), line + errorLineEnd) << c.name;
        EXPECT_LE(line.size(), 255u) << c.name;
    }
}

// A listing of many doubtful rows gives at most 20 warning lines, then one
// that counts the rest, also before a stop; each import counts anew.
TEST_F(PlayerRoster, TheWarningsAboutAListingStopAtTwentyAndTheRestAreCounted) {
    const struct {
        int rows;
        bool closed;
        std::string after; // what follows the first 20 lines
    } cases[] = {
        {19, true, ""},
        {20, true, ""},
        {21, true, "stelvix: warning: ... and 1 more warning for @"},
        {300, true, "stelvix: warning: ... and 280 more warnings for @"},
        {25, false,
         "stelvix: warning: ... and 5 more warnings for @|stelvix: @: the listing ends at line 36 "
         "without its closing line"},
    };
    for (const auto& c : cases) {
        // Each row has " x" as its ID and so earns one warning. They all share one name and fill a
        // single slot, so even 300 rows stay clear of the limit of twenty empires.
        std::vector<std::string> rows(static_cast<std::size_t>(c.rows), row("Same", " x", "  1", "1"));
        std::string scores = listing(rows);
        if (!c.closed) {
            scores = scores.substr(0, scores.find("---"));
        }
        takeErrors();
        ASSERT_EQ(run(nullptr, scores), c.closed ? -1 : 1) << c.rows;
        std::string expected;
        for (int line = 12; line < 12 + std::min(c.rows, 20); ++line) {
            expected += "stelvix: warning: " + str(listingPath) + ": line " + std::to_string(line) +
                        " has no number in its ID field (taken as 0)" + errorLineEnd;
        }
        std::string after = c.after;
        // Searches from the start again after each replacement, so the path must not contain '@'
        // itself or the loop would not end.
        for (std::size_t at = after.find('@'); at != std::string::npos; at = after.find('@')) {
            after.replace(at, 1, str(listingPath));
        }
        for (std::size_t at = after.find('|'); at != std::string::npos; at = after.find('|')) {
            after.replace(at, 1, errorLineEnd);
        }
        EXPECT_EQ(takeErrors(), expected + after + (after.empty() ? "" : errorLineEnd)) << c.rows;
    }
}

// The counterpart of the stops at a 21st empire: exactly twenty load without an error.
TEST_F(PlayerRoster, TwentyEmpiresFit) {
    std::string index;
    for (int i = 1; i <= 20; ++i) {
        index += "Empire " + std::to_string(i) + "\r\n1\r\n1\r\n";
    }
    std::string full = index + "---\r\n";
    ASSERT_EQ(run(&full, listing({})), -1);
    EXPECT_EQ(roster.playerTable.count, 20);
}

TEST_F(PlayerRoster, TotalsAreSummedWithoutOverflow) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 20; ++i) {
        // "$FFFFFFF" fills the 8 columns of the field and is 268435455. Twenty of them make
        // 5368709100, more than 32 bits hold, which is why the expected sum is computed from 20LL.
        // The shared ID 1 does not merge the rows, as they are matched by name.
        rows.push_back(row("E" + std::to_string(i), " 1", "-5", "$FFFFFFF"));
    }
    ASSERT_EQ(run(nullptr, listing(rows)), -1);
    EXPECT_EQ(roster.totalPlanets, -100);
    EXPECT_EQ(roster.totalProduction, 20LL * 0xFFFFFFF);
}

// A first name that would make the saved index begin like a byte order
// mark or like UTF-16 text is saved behind a UTF-8 byte order mark, so the
// next run reads it back whole instead of refusing the file.
TEST_F(PlayerRoster, AnyFirstNameReadsBackFromTheSavedIndex) {
    for (const std::string& name :
         {std::string("\xEF\xBB\xBFMarked"), std::string("\xFF\xFEWide"), std::string("\xFE\xFFWide"),
          std::string("Nul\0In", 6), std::string("Plain")}) {
        const std::string values = "\r\n5\r\n6\r\n---\r\n";
        const bool plain = name == "Plain";
        if (!plain && name[0] != '\xEF') {
            // Without the mark in front it reads as UTF-16 and is refused.
            folder.write("players.idx", name + values);
            ASSERT_EQ(run(nullptr, listing({})), 1) << name;
        }
        // A name that itself starts with the mark ends up behind a second one: the first is taken
        // off on reading and the other stays part of the name.
        const std::string saved = (plain ? "" : "\xEF\xBB\xBF") + name + values;
        folder.write("players.idx", saved);
        // Null leaves the file written just above in place, so this run loads it.
        ASSERT_EQ(run(nullptr, listing({})), -1) << name;
        makeCurrent();
        ASSERT_EQ(save(), -1);
        EXPECT_EQ(folder.read("players.idx"), saved) << name;
        ASSERT_EQ(run(nullptr, listing({})), -1) << name;
        EXPECT_EQ(table(), (std::vector<Empire>{{name, 0, 0, 6, 0, 5, 1}})) << name;
    }
}

TEST_F(PlayerRoster, TheSavedIndexHoldsCurrentValuesInSlotOrder) {
    // "Old " has no row, so it is saved with 0 and 0 in place of its 100 and 7. "New" comes first
    // in the listing but last in the saved index, because new empires go behind the loaded ones.
    std::string index = "Old \r\n100\r\n7\r\n" + vael + "\r\n4000\r\n10\r\n---\r\n";
    ASSERT_EQ(run(&index, listing({row("New", " 2", " -3", "   -1200"), row(vael, " 3", " 12", "    4567")})),
              -1);
    ASSERT_EQ(save(), -1);
    EXPECT_EQ(console, "Writing " + folder.path("players.idx") + ".\r\n");
    EXPECT_EQ(folder.read("players.idx"), "Old \r\n0\r\n0\r\n" + vael + "\r\n4567\r\n12\r\nNew" +
                                              std::string(20, ' ') + "\r\n-1200\r\n-3\r\n---\r\n");

    // An emptied table still saves the closing line, which a later load takes as an index without
    // empires.
    initPlayerTable(roster.playerTable);
    ASSERT_EQ(save(), -1);
    EXPECT_EQ(folder.read("players.idx"), "---\r\n");
}

TEST_F(PlayerRoster, AFailedRewriteKeepsTheOldIndex) {
    std::string old;
    for (int i = 0; i < 20; ++i) {
        // Twenty names of 250 bytes, each of a different letter, make an index of 20 * 258 + 5 =
        // 5165 bytes. The table saved below has 0 for its current values, so a file that was
        // replaced after all could not pass for the old one with its 5 and 6.
        old += std::string(250, static_cast<char>('a' + i)) + "\r\n5\r\n6\r\n";
    }
    old += "---\r\n";
    ASSERT_EQ(run(&old, listing({})), -1);
    // The operations on the temporary; the rename belongs to the run's
    // commit, which closes the temporary once it is in place.
    for (Operation step : {Operation::open, Operation::write, Operation::sync, Operation::close}) {
        folder.write("players.idx", old);
        // The first operation of this kind during the save fails. The old index is written back
        // before each step, so every step starts from the same file.
        countWritingOperations(1, step);
        EXPECT_EQ(save(), 1);
        stopCounting();
        EXPECT_EQ(console, "Writing " + folder.path("players.idx") + ".\r\nError writing " +
                               folder.path("players.idx") + ".\r\nAborting...\r\n");
        EXPECT_EQ(folder.read("players.idx"), old);
        EXPECT_EQ(folder.names().size(), 2u); // the index and the listing, no temporary file
    }
}

// Blanks go wherever they stand, even behind a sign: "$ FF" becomes 255 and "+ 7" becomes 7. What
// remains must be a number as a whole, so "1x", "1,000" and a tab between digits give 0, as does
// an empty field.
TEST(FieldNumber, StripsEveryBlankThenReadsANumber) {
    struct Case {
        const char* field;
        std::int32_t value;
    } cases[] = {
        {"    4567", 4567}, {" 1 234 5", 12345}, {"1x", 0},   {"", 0},      {"   ", 0},
        {" -12", -12},      {"$ FF", 255},       {"1\t2", 0}, {"1,000", 0}, {"+ 7", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fieldNumber(textOf(c.field)), c.value) << '"' << c.field << '"';
    }
    // The tab stays, which is why "1\t2" above does not turn into 12.
    EXPECT_EQ(str(stripBlanks(textOf(" a\tb c "))), "a\tbc");
}

} // namespace
