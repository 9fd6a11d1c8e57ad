// The bounds a run keeps on the files it reads back: the index, the undo
// record, and the rows of a history turn the record would keep.
#include "harness.hpp"
#include "os/process.hpp"
#include "support/limits.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string listing =
    "\r\n\r\n\r\n\r\nGame 3, turn 9\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "Alpha                    1      10                 500\r\n"
    "Beta                     2       5                 700\r\n---\r\n";

class RunBounds : public ::testing::Test {
protected:
    void SetUp() override {
        startFolder = fs::current_path();
        fs::current_path(folder.root);
        folder.write("run.cfg",
                     "Tester\nscores.lst\nplain.txt\nansi.ans\nplayers.idx\n15\n1\n14\n1\n11\n1\n1\n0\n8\n0\n"
                     "12\n1\n");
        folder.write("scores.lst", listing);
    }
    void TearDown() override {
        fs::current_path(startFolder);
    }
    static bool endsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
    FakeSystem fake;
    ScratchFolder folder;
    fs::path startFolder;
};

// An index of at most 64 KB is read; one byte more stops the run before
// it reads a line, and nothing is written.
TEST_F(RunBounds, AnIndexLargerThan64KBStopsTheRun) {
    const std::string empires = "Alpha\r\n500\r\n10\r\nBeta\r\n700\r\n5\r\n---\r\n";
    for (long long size : {maxIndexBytes, maxIndexBytes + 1}) {
        SCOPED_TRACE(size);
        std::string index = empires + std::string(static_cast<std::size_t>(size) - empires.size(), 'x');
        folder.write("players.idx", index);
        fs::remove("players.idx.undo");
        fs::remove("plain.txt");
        RunResult result = runProgram({"run.cfg"});
        if (size == maxIndexBytes) {
            EXPECT_EQ(result.status, 0) << result.errors;
            EXPECT_TRUE(folder.exists("players.idx.undo"));
            continue;
        }
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(endsWith(result.console, "Error in reading players.idx\r\nAborting...\r\n"))
            << result.console;
        EXPECT_EQ(result.errors,
                  "stelvix: players.idx: 65537 bytes, larger than an index can be (64 KB; "
                  "twenty empires need under 2 KB)" +
                      std::string(errorLineEnd));
        EXPECT_EQ(folder.read("players.idx"), index);
        EXPECT_FALSE(folder.exists("players.idx.undo"));
        EXPECT_FALSE(folder.exists("plain.txt"));
    }
}

// --undo believes a record only up to the size of the largest this program
// writes: a larger one is refused unread, and changes nothing.
TEST_F(RunBounds, AnUndoRecordLargerThanAnyThisProgramWritesIsRefused) {
    ASSERT_EQ(runProgram({"run.cfg", "--history=h.csv"}).status, 0);
    const std::string firstIndex = folder.read("players.idx");
    folder.write("scores.lst", listing.substr(0, 8) + "Game 3, turn 10" + listing.substr(22));
    ASSERT_EQ(runProgram({"run.cfg", "--history=h.csv"}).status, 0);
    const std::string record = folder.read("players.idx.undo");
    const std::string index = folder.read("players.idx");
    for (long long size : {maxUndoRecordBytes + 1, maxUndoRecordBytes}) {
        SCOPED_TRACE(size);
        folder.write("players.idx.undo",
                     record + std::string(static_cast<std::size_t>(size) - record.size(), '\n'));
        RunResult result = runProgram({"run.cfg", "--history=h.csv", "--undo"});
        if (size == maxUndoRecordBytes) {
            EXPECT_EQ(result.status, 0) << result.errors;
            EXPECT_EQ(folder.read("players.idx"), firstIndex);
            continue;
        }
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(endsWith(result.console, "Cannot undo players.idx.undo.\r\nAborting...\r\n"));
        EXPECT_EQ(result.errors,
                  "stelvix: players.idx.undo: larger than any undo record this program writes" +
                      std::string(errorLineEnd));
        EXPECT_EQ(folder.read("players.idx"), index);
    }
}

// A run that replaces a history turn larger than an index may be keeps
// none of its rows in the record, which stays small: that run cannot be
// undone, and --undo says why.
TEST_F(RunBounds, RowsOfAReplacedTurnLargerThan64KBAreNotKept) {
    ASSERT_EQ(runProgram({"run.cfg", "--history=h.csv"}).status, 0);
    std::string rows;
    for (int row = 0; rows.size() <= static_cast<std::size_t>(maxIndexBytes); ++row) {
        rows += "1,\"Game 3, turn 9\"," + std::to_string(3 + row % 250) + "," + std::string(200, 'N') +
                std::to_string(row) + ",1,5,70\r\n";
    }
    folder.write("h.csv", folder.read("h.csv") + rows);
    ASSERT_EQ(runProgram({"run.cfg", "--history=h.csv"}).status, 0);
    EXPECT_LT(folder.read("players.idx.undo").size(), 1024u);
    const std::string history = folder.read("h.csv");
    RunResult result = runProgram({"run.cfg", "--history=h.csv", "--undo"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(endsWith(result.console, "Cannot undo h.csv.\r\nAborting...\r\n"));
    EXPECT_EQ(result.errors, "stelvix: h.csv: the turn the last run replaced was too large to keep" +
                                 std::string(errorLineEnd));
    EXPECT_EQ(folder.read("h.csv"), history);
}

} // namespace
