// The colour palette, the report writer's sinks and the table rows.
#include "report/color_palette.hpp"
#include "report/ranking_table.hpp"
#include "report/rankings.hpp"
#include "report/report_writer.hpp"

#include "config/rank_config.hpp"
#include "harness.hpp"
#include "io/file/text_file.hpp"
#include "io/proc/console.hpp"
#include "io/stage/transaction.hpp"
#include "roster/player_table.hpp"
#include "roster/roster.hpp"
#include "roster/standings.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks the report from single colour sequences up to whole tables as they arrive in the plain
// file, the ANSI file and on the console. The fixture opens both files as staged files of one
// transaction; a test writes through the report functions, and finish() closes, commits and reads
// back what each sink received. Configuration, roster and transaction are shared by the tests, so
// SetUp() resets the configuration and the transaction, while a test fills the roster itself. The
// palette must be filled before a sequence is asked for.
std::string str(const ColorSequence& sequence) {
    return std::string(sequence.bytes, sequence.length);
}

TEST(ColorPalette, MapsPcColourNumbersToAnsiSequences) {
    fillColorPalette();
    // PC and ANSI numbering swap blue with red and cyan with yellow: PC colour 1 is ANSI 34 and 4
    // is 31, 3 is 36 and 6 is 33. From 8 on the same eight colours return with the bold prefix
    // "1;".
    const char* foreground[] = {"0;30", "0;34", "0;32", "0;36", "0;31", "0;35", "0;33", "0;37",
                                "1;30", "1;34", "1;32", "1;36", "1;31", "1;35", "1;33", "1;37"};
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(str(foregroundSequence(static_cast<std::uint8_t>(n))),
                  std::string("\x1b[") + foreground[n] + "m")
            << n;
    }
    // Background 8 gives the same sequence as 7, and from 9 on there is none.
    const char* background[] = {"40", "44", "42", "46", "41", "45", "43", "47", "47"};
    for (int n = 0; n < 9; ++n) {
        EXPECT_EQ(str(backgroundSequence(static_cast<std::uint8_t>(n))),
                  std::string("\x1b[") + background[n] + "m")
            << n;
    }
    for (int n : {16, 100, 255}) {
        EXPECT_EQ(foregroundSequence(static_cast<std::uint8_t>(n)).length, 0);
    }
    for (int n : {9, 15, 255}) {
        EXPECT_EQ(backgroundSequence(static_cast<std::uint8_t>(n)).length, 0);
    }
}

// What the tables show, kept as the run keeps it.
RankConfig rankConfig;
Roster roster;
Transaction transaction;

class Sinks : public ::testing::Test {
protected:
    void SetUp() override {
        fillColorPalette();
        startConsole();
        rankConfig = {};
        rankConfig.backdropColor = {1, 0};
        rankConfig.shadowColor = {8, 0};
        rankConfig.frameColor = {14, 1};
        rankConfig.headingColor = {15, 1};
        rankConfig.aliveRowColor = {11, 1};
        rankConfig.deadRowColor = {12, 1};
        abandonStagedFiles();
        startTransaction(transaction, false);
        std::filesystem::create_directory(folder.path("p"));
        std::filesystem::create_directory(folder.path("a"));
        plainNumber = beginStagedFile(transaction, textFrom(folder.path("p/plain.txt")), false);
        ansiNumber = beginStagedFile(transaction, textFrom(folder.path("a/ansi.ans")), false);
        useReportFiles(transaction, plainNumber, ansiNumber);
        ASSERT_EQ(stagedFile(transaction, plainNumber).failure, 0);
        ASSERT_EQ(stagedFile(transaction, ansiNumber).failure, 0);
    }
    void finish() {
        int code = 0;
        closed = closeReportFiles(code);
        if (closed == ReportFile::none) {
            commitStagedFiles(transaction);
        }
        abandonStagedFiles();
        flushConsole();
        plain = folder.read("p/plain.txt");
        ansi = folder.read("a/ansi.ans");
        console = takeConsole();
    }
    FakeSystem fake;
    ScratchFolder folder;
    int plainNumber = -1;
    int ansiNumber = -1;
    std::string plain;
    std::string ansi;
    std::string console;
    ReportFile closed = ReportFile::none;
};

TEST_F(Sinks, EscapeSequencesReachTheAnsiFileAlone) {
    ReportText line;
    startReportText(line);
    putColor(line, pairSequence(1, 0));
    putText(line, "\xB0\xB0", 2);
    putColor(line, pairSequence(14, 1));
    putShowable(line, textOf("x\x1b"));
    putReset(line);
    putText(line, "\r\n", 2);
    writeReportText(line);
    putRepeated(line, '\xB0', 3);
    putText(line, "\r\n", 2);
    writeReportText(line);
    finish();
    EXPECT_EQ(plain, "\xB0\xB0x?\r\n\xB0\xB0\xB0\r\n");
    EXPECT_EQ(console, plain);
    EXPECT_EQ(ansi,
              "\x1b[0;34m\x1b[40m\xB0\xB0" // the backdrop colour, foreground first
              "\x1b[1;33m\x1b[44m"         // the frame colour
              "x?\x1b[0m\r\n"
              "\xB0\xB0\xB0\r\n");
}

// Names and titles show each control byte as "?", wherever it lies, and
// every other byte as it is.
TEST_F(Sinks, ControlBytesShowAsQuestionMarksWhereverTheyLie) {
    ReportText line;
    startReportText(line);
    std::string expected;
    for (int at = 0; at < 21; ++at) {
        for (int c : {0, 9, 27, 31, 127, 32, 126, 128, 255}) {
            std::string name(21, 'a');
            name[static_cast<std::size_t>(at)] = static_cast<char>(c);
            putShowable(line, textFrom(name));
            name[static_cast<std::size_t>(at)] = c < 32 || c == 127 ? '?' : static_cast<char>(c);
            expected += name;
        }
        writeReportText(line);
    }
    finish();
    EXPECT_EQ(plain, expected);
    EXPECT_EQ(ansi, expected);
}

// Texts of every length around the word size: the last bytes, checked as
// one word over the end, show a control byte as the first ones do.
TEST_F(Sinks, ControlBytesShowAsQuestionMarksAtEveryLength) {
    ReportText line;
    startReportText(line);
    std::string expected;
    for (int length = 1; length <= 26; ++length) {
        for (int at = 0; at < length; ++at) {
            std::string name(static_cast<std::size_t>(length), 'b');
            name[static_cast<std::size_t>(at)] = '\x7F';
            putShowable(line, textFrom(name));
            name[static_cast<std::size_t>(at)] = '?';
            expected += name;
        }
        writeReportText(line);
    }
    finish();
    EXPECT_EQ(plain, expected);
    EXPECT_EQ(ansi, expected);
}

// A line too long for the room gathered goes out in parts, the bytes the
// same.
TEST_F(Sinks, AnOverlongLineGoesOutInParts) {
    ReportText line;
    startReportText(line);
    std::string expected;
    std::string expectedAnsi;
    for (int piece = 0; piece < 15; ++piece) {
        Text text = textFrom(std::string(200, static_cast<char>('a' + piece)));
        putShowable(line, text);
        putReset(line);
        expected += str(text);
        expectedAnsi += str(text) + "\x1b[0m";
    }
    EXPECT_TRUE(line.cut);
    writeReportText(line);
    finish();
    EXPECT_EQ(plain, expected);
    EXPECT_EQ(ansi, expectedAnsi);
    EXPECT_EQ(console, plain);
}

std::vector<std::string> plainLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last line end is not returned: "a\r\nb" gives just "a".
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The content area of the row lines of a table by ID.
std::vector<std::string> rowTexts(const std::string& plain, int rows) {
    std::vector<std::string> lines = plainLines(plain);
    std::vector<std::string> texts;
    for (int i = 0; i < rows; ++i) {
        // The rows start at the tenth line, index 9. Three bytes go from either side, which leaves
        // 73 of a line of 79.
        const std::string& line = lines[static_cast<std::size_t>(9 + i)];
        texts.push_back(line.substr(3, line.size() - 6)); // borders and box edges off
    }
    return texts;
}

void setEmpire(int slot, const std::string& name, int id, int planets, int planetsLast, int production,
               int productionLast, int alive) {
    PlayerRecord& r = roster.playerTable.slots[slot];
    // The casts below narrow silently, so an id must stay within 0 to 255 and planet counts within
    // 16 bits.
    r.name = textFrom(name);
    r.id = static_cast<std::uint8_t>(id);
    r.planetsCurrent = static_cast<std::int16_t>(planets);
    r.planetsLast = static_cast<std::int16_t>(planetsLast);
    r.productionCurrent = production;
    r.productionLast = productionLast;
    r.alive = static_cast<std::uint8_t>(alive);
}

// The rows in slot order, as the ranking gives them for a table in order.
const std::uint8_t slotOrder[maxPlayers] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                            10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// The table by ID of the roster's empires, in slot order.
void writeTableById() {
    // The standings get copies of the records, while the totals behind the percentages come from
    // the roster, so a test must set those too.
    Standings standings{};
    standings.count = roster.playerTable.count;
    for (int slot = 0; slot < standings.count; ++slot) {
        standings.empires[slot] = roster.playerTable.slots[slot];
    }
    writeRankingTable(byIdTable, TableSource{rankConfig, roster, standings}, slotOrder);
}

TEST_F(Sinks, RowsPlaceEveryPieceInItsColumns) {
    initPlayerTable(roster.playerTable);
    roster.playerTable.count = 5;
    setEmpire(0, "Hegemony of Vael", 1, 31, 27, 1840, 1602, 1);
    setEmpire(1, std::string(25, 'n'), 200, 1000, -100, 123456, -5, 0);
    setEmpire(2, std::string(27, 'w'), 3, 0, 0, 0, 0, 1);
    setEmpire(3, "Ctl\x1b[2J\x7f", 4, 100, 0, 5600, 0, 1);
    setEmpire(4, "Neg", 5, -31, 0, -1840, 0, 1);
    // The totals are set by hand and are not the sums of the rows. Percentages are cut toward
    // zero: 1840 of 5600 is 32.86 and shows as 32, -1840 shows as -32, and 123456 shows as 2204.
    roster.totalPlanets = 100;
    roster.totalProduction = 5600;
    writeTableById();
    finish();
    std::vector<std::string> rows = rowTexts(plain, 5);
    EXPECT_EQ(rows[0], " Hegemony of Vael          1  31 (% 31)/ 27  1840 (% 32)/ 1602   Alive   ");
    // Wide pieces push the rest right, with no blank where a field is full.
    EXPECT_EQ(rows[1], " nnnnnnnnnnnnnnnnnnnnnnnnn2001000 (%1000)/-100123456 (%2204)/   -5*DEAD* ");
    EXPECT_EQ(rows[2], " wwwwwwwwwwwwwwwwwwwwwwwwwww 3  0 (%  0)/  0    0 (%  0)/    0   Alive   ");
    EXPECT_EQ(rows[3], " Ctl?[2J?                  4 100 (%100)/  0  5600 (%100)/    0   Alive   ");
    EXPECT_EQ(rows[4], " Neg                       5 -31 (%-31)/  0 -1840 (%-32)/    0   Alive   ");
    // The escape and delete bytes in the name become "?", so a name cannot send a clear-screen
    // sequence through the ANSI file.
    EXPECT_EQ(ansi.find("\x1b[2J", 1), std::string::npos);
}

// A title line of a table as the ANSI file has it: the left border in the
// backdrop colour, the box edge in the frame colour, the text in the
// heading colour, then the shadow column and the backdrop column.
TEST_F(Sinks, ATableLineCarriesItsColoursInTheAnsiFileAlone) {
    initPlayerTable(roster.playerTable);
    roster.totalPlanets = 0;
    roster.totalProduction = 0;
    rankConfig.presenterName = textFrom("Vess");
    writeTableById();
    finish();
    std::string text = " Presented to you by Vess" + std::string(48, ' ');
    std::string line =
        "\x1b[0;34m\x1b[40m\xB0\xB0\x1b[1;33m\x1b[44m\x1b[1;33m\x1b[44m\xBA\x1b[1;37m\x1b[44m" + text +
        "\x1b[1;33m\x1b[44m\xBA\x1b[1;30m\x1b[40m\xB0\x1b[0;34m\x1b[40m\xB0\x1b[0m\r\n";
    EXPECT_NE(ansi.find(line), std::string::npos) << ansi;
    EXPECT_EQ(plainLines(plain)[3], "\xB0\xB0\xBA" + text + "\xBA\xB0\xB0");
    EXPECT_EQ(console, plain);
}

TEST_F(Sinks, AZeroTotalShowsZeroPercent) {
    initPlayerTable(roster.playerTable);
    roster.playerTable.count = 1;
    setEmpire(0, "Idle", 1, 0, 4, 0, 9, 1);
    // With both totals at zero a share cannot be computed by division, and the row has to show 0
    // in its place.
    roster.totalPlanets = 0;
    roster.totalProduction = 0;
    writeTableById();
    finish();
    EXPECT_EQ(rowTexts(plain, 1)[0],
              " Idle                      1   0 (%  0)/  4     0 (%  0)/    9   Alive   ");
}

TEST_F(Sinks, TitlesGrowPastTheBoxOnlyWhenOverlong) {
    initPlayerTable(roster.playerTable);
    roster.totalPlanets = 0;
    roster.totalProduction = 0;
    for (int length : {52, 53}) {
        // SetUp() clears the configuration, so it has to run before the presenter's name is set.
        SetUp();
        rankConfig.presenterName = textFrom(std::string(static_cast<std::size_t>(length), 'p'));
        roster.listingTitle = textFrom("Ti\ttle");
        writeTableById();
        finish();
        std::vector<std::string> lines = plainLines(plain);
        EXPECT_EQ(lines[3].size(), length == 52 ? 79u : 80u);
        EXPECT_EQ(lines[3].substr(3, 21), " Presented to you by ");
        EXPECT_EQ(lines[4].substr(3, 33), " Player Rankings by ID for Ti?tle");
    }
}

// When both report files fail, the one that failed first is named: the
// ANSI file when its buffer filled and failed while the tables were
// written, the plain file when both failed only as they were closed.
TEST_F(Sinks, ClosingNamesTheReportFileThatFailedFirst) {
    failWritesTo(folder.path("a/"));
    failWritesTo(folder.path("p/"));
    ReportText line;
    startReportText(line);
    putText(line, "x", 1);
    writeReportText(line);
    for (int piece = 0; piece < 300; ++piece) { // more than the ANSI file's buffer holds
        putAnsi(line, std::string(255, 'a').data(), 255);
    }
    writeReportText(line);
    finish();
    EXPECT_EQ(closed, ReportFile::ansi);

    SetUp();
    putText(line, "x", 1);
    writeReportText(line);
    finish();
    EXPECT_EQ(closed, ReportFile::plain);

    stopFailingWrites();
    SetUp();
    putText(line, "x", 1);
    writeReportText(line);
    finish();
    EXPECT_EQ(closed, ReportFile::none);
    EXPECT_EQ(plain, "x");
}

// Text started before the report files were taken anew goes out whole to
// the new ones, though it no longer lies where their bytes end.
TEST_F(Sinks, TextStartedBeforeTheFilesWereTakenAnewGoesOutWhole) {
    ReportText line;
    startReportText(line);
    putText(line, "ab", 2);
    writeReportText(line);
    finish();
    SetUp();
    putText(line, "cd", 2);
    putAnsi(line, "\x1b[0m", 4);
    writeReportText(line);
    finish();
    EXPECT_EQ(plain, "cd");
    EXPECT_EQ(ansi, "cd\x1b[0m");
    EXPECT_EQ(console, "cd");
}

// A later table written to report files taken anew builds the lines the
// first table kept in the old ones again, byte for byte.
TEST_F(Sinks, ALaterTableInNewFilesBuildsTheKeptLinesAgain) {
    initPlayerTable(roster.playerTable);
    roster.playerTable.count = 2;
    setEmpire(0, "Hegemony of Vael", 1, 31, 27, 1840, 1602, 1);
    setEmpire(1, "Drift", 2, 4, 9, 300, 410, 0);
    roster.totalPlanets = 35;
    roster.totalProduction = 2140;
    rankConfig.presenterName = textFrom("Vess");
    Standings standings{};
    standings.count = 2;
    standings.empires[0] = roster.playerTable.slots[0];
    standings.empires[1] = roster.playerTable.slots[1];
    TableSource source{rankConfig, roster, standings};
    writeRankingTable(byIdTable, source, slotOrder);
    finish();
    std::string firstPlain = plain;
    std::string firstAnsi = ansi;
    SetUp();
    writeRankingTable(byIdTable, source, slotOrder);
    writeRankingTable(byPlanetsTable, source, slotOrder);
    finish();
    std::string laterPlain = plain.substr(firstPlain.size());
    std::string laterAnsi = ansi.substr(firstAnsi.size());
    SetUp();
    writeRankingTable(byIdTable, source, slotOrder);
    finish();
    SetUp();
    // The old bytes are gone from the files' buffers.
    for (int number : {plainNumber, ansiNumber}) {
        TextFile& file = stagedFile(transaction, number);
        std::memset(file.buffer, 'z', sizeof file.buffer);
    }
    writeRankingTable(byPlanetsTable, source, slotOrder);
    finish();
    EXPECT_EQ(plain, laterPlain);
    EXPECT_EQ(ansi, laterAnsi);
}

} // namespace
