// Reading the configuration file.
#include "config/rank_config.hpp"

#include "harness.hpp"
#include "io/path/kept_walks.hpp"
#include "io/proc/process_start.hpp"
#include "os/process.hpp"
#include "state/arguments.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// callModule is handed a function without parameters, so the file name goes in and the
// configuration comes out through these two variables. Set configName before each call.
std::string configName;
RankConfig rankConfig;

FileIdentity configRead;

void readNamedConfig() {
    Text name = textOf("");
    appendBytes(name, configName.data(), static_cast<int>(configName.size()));
    readRankConfig(name, rankConfig, configRead);
}

// The command line as the run collects it, with the configuration's path
// as its one word.
CommandLine commandLine;

void collectConfigName() {
    std::vector<char*> words = {const_cast<char*>("stelvix"), configName.data(), nullptr};
    startPlatform(2, words.data());
    commandLine = {};
    collectArguments(commandLine);
}

class Config : public ::testing::Test {
protected:
    // rankConfig outlives the fixture, so it is cleared here for each test. Several reads within
    // one test share it without a reset between them.
    void SetUp() override {
        startModules();
        rankConfig = {};
    }
    // Reads the content as a configuration file; returns the exit status
    // (-1 when the reader returned).
    int read(const std::string& content) {
        folder.write("stelvix.cfg", content);
        configName = folder.path("stelvix.cfg");
        return callModule(readNamedConfig, console);
    }
    std::vector<int> numbers() const {
        const ColorPair pairs[] = {rankConfig.headingColor,  rankConfig.frameColor,  rankConfig.aliveRowColor,
                                   rankConfig.backdropColor, rankConfig.shadowColor, rankConfig.deadRowColor};
        std::vector<int> seen;
        for (ColorPair pair : pairs) {
            seen.push_back(pair.foreground);
            seen.push_back(pair.background);
        }
        return seen;
    }
    FakeSystem fake;
    ScratchFolder folder;
    std::string console;
};

std::string configWith(const std::string& end, std::vector<std::string> numberLines) {
    // The five text lines come first, so numberLines[i] becomes line i + 6 of the file. The last
    // line gets its line end too; a test that wants none cuts it off.
    std::string text = "The Presenter" + end + "scores.lst" + end + "plain.txt" + end + "ansi.ans" + end +
                       "players.idx" + end;
    for (const std::string& line : numberLines) {
        text += line + end;
    }
    return text;
}

const std::vector<std::string> twelve = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};

TEST_F(Config, ReadsTheSameValuesWhateverTheLineEnds) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        ASSERT_EQ(read(configWith(end, twelve)), -1) << console;
        EXPECT_EQ(str(rankConfig.presenterName), "The Presenter");
        EXPECT_EQ(str(rankConfig.listingPath), "scores.lst");
        EXPECT_EQ(str(rankConfig.plainReportPath), "plain.txt");
        EXPECT_EQ(str(rankConfig.ansiReportPath), "ansi.ans");
        EXPECT_EQ(str(rankConfig.indexPath), "players.idx");
        EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        EXPECT_EQ(console, "");
    }
}

TEST_F(Config, ValuesKeepTheirLowEightBitsAndComments) {
    std::vector<std::string> lines = twelve;
    // Text after the number is ignored. A value outside a byte wraps: 300 is 256 + 44 and gives
    // 44, and -1 gives 255. The $ marks hexadecimal, so $1F is 31, and tabs around a signed number
    // do no harm.
    lines[0] = "15 heading foreground, a comment";
    lines[6] = "300";
    lines[7] = "-1";
    lines[8] = "$1F";
    lines[9] = "\t+9\t";
    ASSERT_EQ(read(configWith("\r\n", lines)), -1) << console;
    EXPECT_EQ(numbers(), (std::vector<int>{15, 2, 3, 4, 5, 6, 44, 255, 31, 9, 11, 12}));
}

TEST_F(Config, AFileOfTextLinesAloneGivesZeroColours) {
    ASSERT_EQ(read(configWith("\r\n", {})), -1);
    EXPECT_EQ(numbers(), std::vector<int>(12, 0));
    EXPECT_EQ(console, "");
}

// A file that ends early is said on standard error, naming what is missing;
// blank lines between the numbers count for nothing either way.
TEST_F(Config, AShortFileNamesItsMissingLines) {
    const std::vector<std::string> sixteen(twelve.begin(), twelve.end() - 1);
    std::vector<std::string> blankBetween = twelve;
    // The blank makes the file 18 lines long, yet it still holds all twelve numbers, so no warning
    // is due.
    blankBetween.insert(blankBetween.begin() + 3, "");
    const struct {
        std::string content;
        std::string missing;
    } cases[] = {
        {configWith("\r\n", twelve), ""},
        {configWith("\r\n", blankBetween), ""},
        {configWith("\n", twelve).substr(0, configWith("\n", twelve).size() - 1), ""}, // no last line end
        {configWith("\r\n", sixteen), "line 17 is missing"},
        {configWith("\r\n", {}), "lines 6 to 17 are missing"},
        {"Presenter\r\nscores.lst\r\n", "lines 3 to 17 are missing"},
    };
    for (const auto& c : cases) {
        // Drops what earlier reads left on standard error, so that the comparison below sees this
        // case's warning alone.
        takeErrors();
        ASSERT_EQ(read(c.content), -1);
        // Built only after read, which sets the configName that the warning quotes.
        std::string expected =
            c.missing.empty() ? ""
                              : "stelvix: warning: " + configName + ": " + c.missing +
                                    " (a configuration has 17 lines; a missing colour is 0)" + errorLineEnd;
        EXPECT_EQ(takeErrors(), expected) << c.missing;
    }
}

TEST_F(Config, ABlankNumberLineMovesEveryLaterNumberUp) {
    // The blank third entry is skipped, so the 3 after it still becomes the frame's foreground.
    // The twelve colours are then full before 99, which is left unread.
    std::vector<std::string> lines = {"1", "2", "",  "3",  "4",  "5",  "6",
                                      "7", "8", "9", "10", "11", "12", "99"};
    ASSERT_EQ(read(configWith("\r\n", lines)), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(Config, TextLinesAreTakenWholeUpTo255Bytes) {
    // The bytes of the first line past 255 are dropped and do not spill into the next value.
    // Unlike a blank number line, a blank text line counts: it is the empty third value.
    std::string content = std::string(300, 'p') + "\r\n  spaced  \r\n\r\n";
    ASSERT_EQ(read(content), -1);
    EXPECT_EQ(str(rankConfig.presenterName), std::string(255, 'p'));
    EXPECT_EQ(str(rankConfig.listingPath), "  spaced  ");
    EXPECT_EQ(str(rankConfig.plainReportPath), "");
}

TEST_F(Config, AMalformedNumberStopsTheRun) {
    std::vector<std::string> lines = twelve;
    lines[3] = "x"; // line 9
    EXPECT_EQ(read(configWith("\r\n", lines)), 1);
    EXPECT_EQ(console, "Error in reading " + configName + "\r\nAborting...\r\n");
}

TEST_F(Config, AFileThatCannotBeOpenedStopsTheRun) {
    // The folder itself is among the names, since a path that exists but is no file must end in
    // the same message. The names are set directly because read would first create the file.
    for (const std::string& name : {folder.path("missing.cfg"), folder.root, std::string()}) {
        configName = name;
        EXPECT_EQ(callModule(readNamedConfig, console), 1);
        EXPECT_EQ(console, "Cannot open " + name + "\r\nAborting...\r\n");
    }
}

// The configuration is known by the handle it was read through, and the
// walk that found it is kept: its name names that file for the rest of the
// run, and only a new walk finds a file put there afterwards.
TEST_F(Config, TheFileReadIsTheOneItsIdentityAndItsKeptWalkName) {
    startKeptWalks();
    ASSERT_EQ(read(configWith("\r\n", twelve)), -1);
    std::filesystem::rename(configName, folder.path("read.cfg"));
    folder.write("stelvix.cfg", configWith("\r\n", twelve));
    FileIdentity moved;
    FileIdentity atName;
    identifyFile(moved, textFrom(folder.path("read.cfg")));
    identifyFile(atName, textFrom(configName));
    EXPECT_TRUE(sameFile(configRead, moved));
    EXPECT_TRUE(sameFile(atName, moved));
    startKeptWalks();
    identifyFile(atName, textFrom(configName));
    EXPECT_FALSE(sameFile(configRead, atName));
    EXPECT_TRUE(sameFile(configRead, moved));
}

// A word beginning with "/" names the configuration when its walk finds a
// file there, and that walk is the one the file is read through: a file
// swapped in between is refused, not read.
TEST_F(Config, AnAbsoluteNameIsReadThroughTheWalkThatFoundIt) {
    folder.write("stelvix.cfg", configWith("\r\n", twelve));
    configName = folder.path("stelvix.cfg");
    if (configName[0] != '/') {
        GTEST_SKIP() << "the scratch folder's path does not begin with \"/\" here (a drive letter)";
    }
    startKeptWalks();
    collectConfigName();
    ASSERT_EQ(commandLine.plainArgCount, 1);
    std::filesystem::rename(configName, folder.path("found.cfg"));
    folder.write("stelvix.cfg", configWith("\r\n", twelve));
    EXPECT_EQ(callModule(readNamedConfig, console), 1);
    EXPECT_EQ(console, "Cannot open " + configName + "\r\nAborting...\r\n");
    EXPECT_EQ(takeErrors(),
              "stelvix: " + configName + ": the file changed while it was opened" + errorLineEnd);
    // Walked anew, the same name reads the file now there.
    startKeptWalks();
    EXPECT_EQ(callModule(readNamedConfig, console), -1);
    startKeptWalks();
}

} // namespace
