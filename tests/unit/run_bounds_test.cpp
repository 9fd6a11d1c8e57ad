// The bounds a run keeps on the files it reads back: the index.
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

} // namespace
