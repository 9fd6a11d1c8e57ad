// Every file operation of a whole run, made to fail one at a time: each run
// ends with the message for that point, and the player index is either the
// old file or the complete new one.
#include "harness.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unistd.h>

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class FaultInjection : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_NE(::getcwd(startFolder, sizeof startFolder), nullptr);
        ASSERT_EQ(::chdir(folder.root.c_str()), 0);
        config = readWholeFile(STELVIX_EXAMPLES "/kyvorath.cfg");
        scores = readWholeFile(STELVIX_EXAMPLES "/scores.lst");
        oldIndex = readWholeFile(STELVIX_EXAMPLES "/players.idx");
        ASSERT_FALSE(config.empty());
    }
    void TearDown() override {
        stopCounting();
        ASSERT_EQ(::chdir(startFolder), 0);
    }
    bool freshIndex() const {
        return GetParam();
    }
    void layOut() {
        folder.write("kyvorath.cfg", config);
        folder.write("scores.lst", scores);
        ::unlink("players.idx");
        ::unlink("ranking.txt");
        ::unlink("ranking.ans");
        if (!freshIndex()) {
            folder.write("players.idx", oldIndex);
        }
    }
    // The message line a failure of this operation ends the run with, or
    // "" where the failure loses nothing and the run goes on.
    static std::string messageFor(const OperationRecord& op) {
        const std::string& path = op.path;
        if (path == "kyvorath.cfg") {
            return op.kind == Operation::open   ? "Cannot open kyvorath.cfg"
                   : op.kind == Operation::read ? "Error in reading kyvorath.cfg"
                                                : "";
        }
        if (path == "scores.lst") {
            return op.kind == Operation::open   ? "Cannot locate scores.lst!"
                   : op.kind == Operation::read ? "Error in reading scores.lst"
                                                : "";
        }
        if (path == "players.idx" && !op.forWriting) {
            return op.kind == Operation::close ? "" : "Error in reading players.idx";
        }
        if (path == ".") { // the folder, opened to sync the rename
            return op.kind == Operation::close ? "" : "Error writing players.idx.";
        }
        if (path.rfind("players.idx", 0) == 0) {
            return "Error writing players.idx.";
        }
        if (path == "ranking.txt" || path == "ranking.ans") {
            return (op.kind == Operation::open ? "Error opening " : "Error writing ") + path + ".";
        }
        ADD_FAILURE() << "unexpected file " << path;
        return "";
    }
    FakeSystem fake;
    ScratchFolder folder;
    char startFolder[4096];
    std::string config;
    std::string scores;
    std::string oldIndex;
};

TEST_P(FaultInjection, EveryFailingOperationEndsTheRunSafely) {
    layOut();
    countAllOperations(0);
    RunResult reference = runProgram({"kyvorath.cfg"});
    stopCounting();
    ASSERT_EQ(reference.status, 0) << reference.console;
    const std::vector<OperationRecord> operations = operationLog();
    const std::string newIndex = folder.read("players.idx");
    const std::string plain = folder.read("ranking.txt");
    const std::string ansi = folder.read("ranking.ans");
    ASSERT_GT(operations.size(), 20u);
    std::size_t renameAt = 0;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        if (operations[i].kind == Operation::rename) {
            renameAt = i;
        }
    }
    ASSERT_GT(renameAt, 0u);
    std::set<Operation> kinds;
    for (const OperationRecord& op : operations) {
        kinds.insert(op.kind);
    }
    ASSERT_EQ(kinds.size(), 6u); // open, read, write, close, sync, rename all occur

    const std::set<std::string> allowed = {"kyvorath.cfg", "scores.lst", "players.idx",
                                           "ranking.txt", "ranking.ans"};
    for (std::size_t n = 1; n <= operations.size(); ++n) {
        const OperationRecord& op = operations[n - 1];
        SCOPED_TRACE("operation " + std::to_string(n) + " on " + op.path + " kind " +
                     std::to_string(static_cast<int>(op.kind)));
        layOut();
        countAllOperations(static_cast<int>(n));
        RunResult result = runProgram({"kyvorath.cfg"});
        stopCounting();
        std::string message = messageFor(op);
        if (message.empty()) {
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.console, reference.console);
            EXPECT_EQ(folder.read("ranking.txt"), plain);
            EXPECT_EQ(folder.read("ranking.ans"), ansi);
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_TRUE(endsWith(result.console, message + "\r\nAborting...\r\n"))
                << result.console.substr(result.console.size() > 200 ? result.console.size() - 200 : 0);
            EXPECT_EQ(result.speakerTones, 1);
        }
        std::string index = folder.read("players.idx");
        // A run that stopped before its rename leaves the old index.
        if (!message.empty() && n - 1 <= renameAt) {
            EXPECT_EQ(index, freshIndex() ? "" : oldIndex);
            EXPECT_EQ(folder.exists("players.idx"), !freshIndex());
        } else {
            EXPECT_EQ(index, newIndex);
        }
        for (const std::string& name : folder.names()) {
            EXPECT_TRUE(allowed.count(name)) << name;
        }
        EXPECT_EQ(result.errors, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultInjection, ::testing::Values(false, true),
                         [](const auto& instance) { return instance.param ? "FreshIndex" : "ExampleIndex"; });

} // namespace
