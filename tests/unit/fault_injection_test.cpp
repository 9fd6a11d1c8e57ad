// Every file operation of a whole run, made to fail one at a time: each run
// ends with the message for that point and changes no file, or loses
// nothing and gives the same files as a run without a failure. Only a
// rename at the commit can leave some files new and the rest old, each of
// them complete.
#include "harness.hpp"
#include "os/path_rules.hpp"
#include "os/process.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool startsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// The targets of the run's files, by their number in the temporary names:
// the index first, its undo record, then the plain and the ANSI report,
// then the history.
const char* const targets[] = {"players.idx", "players.idx.undo", "ranking.txt", "ranking.ans",
                               "history.csv"};
constexpr int targetCount = 5;

// The runs: on the example's index, on none, and on the example's index
// with a history of one turn that the run adds its turn to.
enum Variant { exampleIndex, freshIndex, withHistory };

const char oldHistory[] =
    "turn,title,id,name,alive,planets,production\r\n"
    "1,Turn 47,1,Hegemony of Vael,1,27,16020\r\n";

// Every run's random source gives 1, 2, 3, ... so that the temporary of
// the run's file n is ".stelvix-<n + 1 in 16 hex digits>.tmp".
void numberTemporaries() {
    fixRandomValues({1, 2, 3, 4, 5, 6, 7, 8});
}

// The file number in a temporary's name, or -1.
int temporaryNumber(const std::string& path) {
    if (!startsWith(path, ".stelvix-000000000000000") || !endsWith(path, ".tmp") || path.size() != 29) {
        return -1;
    }
    return path[path.size() - 5] - '1';
}

// safe: the run either stops with one message, changing nothing, or ends
// as the reference run did (a folder that several steps open in turn).
enum class Outcome { stops, losesNothing, warns, dropsTrailer, safe };

struct Expectation {
    Outcome outcome;
    std::string message; // for a stop: the line before "Aborting..."
};

class FaultInjection : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        startFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.root);
        config = readWholeFile(STELVIX_EXAMPLES "/kyvorath.cfg");
        scores = readWholeFile(STELVIX_EXAMPLES "/scores.lst");
        oldIndex = readWholeFile(STELVIX_EXAMPLES "/players.idx");
        ASSERT_FALSE(config.empty());
    }
    void TearDown() override {
        stopCounting();
        std::filesystem::current_path(startFolder);
    }
    bool freshIndex() const {
        return GetParam() == Variant::freshIndex;
    }
    bool withHistory() const {
        return GetParam() == Variant::withHistory;
    }
    std::vector<std::string> arguments() const {
        if (withHistory()) {
            return {"kyvorath.cfg", "--history=history.csv"};
        }
        return {"kyvorath.cfg"};
    }
    // The folder before every run: old reports, and the old index or none.
    void layOut() {
        for (const std::string& name : folder.names()) {
            std::filesystem::remove(name);
        }
        folder.write("kyvorath.cfg", config);
        folder.write("scores.lst", scores);
        folder.write("ranking.txt", "old plain report");
        folder.write("ranking.ans", "old ANSI report");
        if (!freshIndex()) {
            folder.write("players.idx", oldIndex);
        }
        if (withHistory()) {
            folder.write("history.csv", oldHistory);
        }
    }
    std::string old(int number) const {
        switch (number) {
        case 0:
            return freshIndex() ? "" : oldIndex;
        case 1:
            return "";
        case 2:
            return "old plain report";
        case 3:
            return "old ANSI report";
        default:
            return withHistory() ? oldHistory : "";
        }
    }
    // What a failure of operation n (counted from 1) of the reference run does.
    Expectation expect(const std::vector<OperationRecord>& log, std::size_t n) const {
        const OperationRecord& op = log[n - 1];
        // The index's temporary begins; the index's reads after it are the
        // undo record's, which keeps the old index.
        std::size_t staging = 0;
        while (staging < log.size() && temporaryNumber(log[staging].path) != 0) {
            ++staging;
        }
        bool forRecord = n > staging;
        bool lastRead = op.kind == Operation::read;
        for (std::size_t i = n; i < log.size() && lastRead; ++i) {
            bool sameStep = (i >= staging) == forRecord;
            lastRead = !(log[i].kind == Operation::read && log[i].path == op.path && sameStep);
        }
        if (op.path == "kyvorath.cfg") {
            return op.kind == Operation::open   ? Expectation{Outcome::stops, "Cannot open kyvorath.cfg"}
                   : op.kind == Operation::read ? Expectation{Outcome::stops, "Error in reading kyvorath.cfg"}
                                                : Expectation{Outcome::losesNothing, ""};
        }
        if (op.path == "scores.lst") {
            // The last read only finishes the listing's fingerprint.
            return op.kind == Operation::open ? Expectation{Outcome::stops, "Cannot locate scores.lst!"}
                   : op.kind == Operation::read
                       ? (lastRead ? Expectation{Outcome::dropsTrailer, ""}
                                   : Expectation{Outcome::stops, "Error in reading scores.lst"})
                       : Expectation{Outcome::losesNothing, ""};
        }
        if (op.path == "players.idx" && forRecord) {
            return op.kind == Operation::close
                       ? Expectation{Outcome::losesNothing, ""}
                       : Expectation{Outcome::stops, "Error writing players.idx.undo."};
        }
        if (op.path == "players.idx") {
            // The last read looks past "---" for a trailer the example has not.
            return op.kind == Operation::close || (op.kind == Operation::read && lastRead)
                       ? Expectation{Outcome::losesNothing, ""}
                       : Expectation{Outcome::stops, "Error in reading players.idx"};
        }
        if (op.path == "history.csv") {
            // A read file that fails to close lost nothing.
            return op.kind == Operation::close ? Expectation{Outcome::losesNothing, ""}
                                               : Expectation{Outcome::stops, "Error in reading history.csv"};
        }
        // A folder is opened by every walk of a path in it: for a file
        // read or written (a stop), for a lock or a comparison of two paths
        // (the run goes on without).
        if (op.path == "." && op.kind == Operation::open) {
            return {Outcome::safe, ""};
        }
        // The second handle that holds a temporary's lock is only closed.
        if (endsWith(op.path, " (lock)")) {
            return {Outcome::losesNothing, ""};
        }
        if (op.path == "players.idx.lock" || op.path == "history.csv.lock" || op.path == ".") {
            // Without a lock the run goes on; the folder scan and the
            // folder sync cost nothing but a warning for a failed sync.
            return op.path == "." && op.kind == Operation::sync ? Expectation{Outcome::warns, ""}
                                                                : Expectation{Outcome::losesNothing, ""};
        }
        int number = temporaryNumber(op.path);
        EXPECT_GE(number, 0) << "unexpected file " << op.path;
        // The only removals are of the old files, which the swaps left
        // under the temporaries' names: the new files are in place, and
        // the one left is named.
        if (op.kind == Operation::remove) {
            return {Outcome::warns, std::string("stelvix: warning: cannot remove the old ") +
                                        (number >= 0 ? targets[number] : "?") + ", left as " + op.path +
                                        ": " + std::strerror(EIO) + errorLineEnd};
        }
        std::string target = number >= 0 ? targets[number] : "?";
        bool opening = op.kind == Operation::open && number > 1;
        return {Outcome::stops, (opening ? "Error opening " : "Error writing ") + target + "."};
    }
    FakeSystem fake;
    ScratchFolder folder;
    std::filesystem::path startFolder;
    std::string config;
    std::string scores;
    std::string oldIndex;
};

TEST_P(FaultInjection, EveryFailingOperationEndsTheRunSafely) {
    layOut();
    countAllOperations(0);
    numberTemporaries();
    RunResult reference = runProgram(arguments());
    stopCounting();
    ASSERT_EQ(reference.status, 0) << reference.console;
    const std::vector<OperationRecord> operations = operationLog();
    std::string fresh[targetCount];
    for (int i = 0; i < targetCount; ++i) {
        fresh[i] = folder.read(targets[i]);
    }
    std::set<Operation> kinds;
    std::vector<int> renameOrder;
    for (const OperationRecord& op : operations) {
        kinds.insert(op.kind);
        if (op.kind == Operation::rename) {
            renameOrder.push_back(temporaryNumber(op.path));
        }
    }
    // open, read, write, close, sync, rename all occur, and the removal of
    // the old files where the renames swap them.
    ASSERT_EQ(kinds.size(), renamesSwap ? 7u : 6u);
    // The undo record and the reports, then the index and the history,
    // which are synced.
    ASSERT_EQ(renameOrder,
              withHistory() ? (std::vector<int>{1, 2, 3, 0, 4}) : (std::vector<int>{1, 2, 3, 0}));
    std::set<std::string> allowed = {"kyvorath.cfg",     "scores.lst",  "players.idx", "players.idx.lock",
                                     "players.idx.undo", "ranking.txt", "ranking.ans"};
    if (withHistory()) {
        allowed.insert({"history.csv", "history.csv.lock"});
    }

    int renames = 0;
    for (std::size_t n = 1; n <= operations.size(); ++n) {
        const OperationRecord& op = operations[n - 1];
        SCOPED_TRACE("operation " + std::to_string(n) + " on " + op.path + " kind " +
                     std::to_string(static_cast<int>(op.kind)));
        Expectation expected = expect(operations, n);
        layOut();
        countAllOperations(static_cast<int>(n));
        numberTemporaries();
        RunResult result = runProgram(arguments());
        stopCounting();
        if (expected.outcome == Outcome::safe) {
            expected.outcome = result.status == 1 ? Outcome::stops : Outcome::losesNothing;
            expected.message = result.status == 1 ? "" : expected.message;
        }
        if (expected.outcome == Outcome::stops) {
            EXPECT_EQ(result.status, 1);
            EXPECT_TRUE(endsWith(result.console, expected.message + "\r\nAborting...\r\n"))
                << result.console.substr(result.console.size() > 200 ? result.console.size() - 200 : 0);
            EXPECT_EQ(result.speakerTones, 1);
            EXPECT_TRUE(startsWith(result.errors, "stelvix: ") && endsWith(result.errors, "\n") &&
                        result.errors.find('\n') == result.errors.size() - 1)
                << result.errors;
            // Before the commit nothing changes, and a rename that fails
            // at the commit puts back those made before it: every file is
            // as it was. Where renames cannot swap (Windows), the files
            // renamed before it stay new.
            int renamedBefore = op.kind == Operation::rename && !renamesSwap ? renames++ : 0;
            for (int i = 0; i < targetCount; ++i) {
                bool renamed = false;
                for (int k = 0; k < renamedBefore; ++k) {
                    renamed = renamed || renameOrder[static_cast<std::size_t>(k)] == i;
                }
                EXPECT_EQ(folder.read(targets[i]), renamed ? fresh[i] : old(i)) << targets[i];
            }
            if (op.kind != Operation::rename || renamesSwap) {
                EXPECT_EQ(folder.exists("players.idx"), !freshIndex());
            }
        } else {
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.console, reference.console);
            EXPECT_EQ(folder.read("ranking.txt"), fresh[2]);
            EXPECT_EQ(folder.read("ranking.ans"), fresh[3]);
            EXPECT_EQ(folder.read("history.csv"), fresh[4]);
            std::string index = folder.read("players.idx");
            if (expected.outcome == Outcome::dropsTrailer) {
                EXPECT_EQ(index, fresh[0].substr(0, fresh[0].find("---\r\n") + 5));
            } else {
                EXPECT_EQ(index, fresh[0]);
                EXPECT_EQ(folder.read("players.idx.undo"), fresh[1]);
            }
            EXPECT_EQ(result.errors.empty(), expected.outcome != Outcome::warns) << result.errors;
            if (!expected.message.empty()) {
                EXPECT_EQ(result.errors, expected.message);
            }
        }
        // The old file that could not be removed is left whole, and only it.
        int left = op.kind == Operation::remove ? temporaryNumber(op.path) : -1;
        if (left >= 0) {
            EXPECT_EQ(folder.read(op.path), old(left));
        }
        for (const std::string& name : folder.names()) {
            EXPECT_TRUE(allowed.count(name) || (left >= 0 && name == op.path)) << name;
        }
    }
}

// --undo, each of its file operations made to fail in turn: it stops with
// one line on standard error and changes nothing, or finishes as it does
// without the failure; each file is wholly the one before the undo or the
// one after it. Where renames cannot swap (Windows), a failed commit may
// leave the files renamed before it new.
TEST(FaultInjectionOfUndo, EveryFailingOperationLeavesEachFileWhole) {
    FakeSystem fake;
    ScratchFolder folder;
    std::filesystem::path startFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.root);
    folder.write("kyvorath.cfg", readWholeFile(STELVIX_EXAMPLES "/kyvorath.cfg"));
    folder.write("scores.lst", readWholeFile(STELVIX_EXAMPLES "/scores.lst"));
    const std::string before = readWholeFile(STELVIX_EXAMPLES "/players.idx");
    folder.write("players.idx", before);
    ASSERT_EQ(runProgram({"kyvorath.cfg"}).status, 0);
    const std::string ran = folder.read("players.idx");
    const std::string record = folder.read("players.idx.undo");
    auto layOut = [&] {
        folder.write("players.idx", ran);
        folder.write("players.idx.undo", record);
    };
    layOut();
    countAllOperations(0);
    RunResult reference = runProgram({"kyvorath.cfg", "--undo"});
    stopCounting();
    ASSERT_EQ(reference.status, 0) << reference.console;
    ASSERT_EQ(folder.read("players.idx"), before);
    const std::string spent = folder.read("players.idx.undo");
    const std::size_t operations = operationLog().size();
    std::size_t stops = 0;
    for (std::size_t n = 1; n <= operations; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n));
        layOut();
        countAllOperations(static_cast<int>(n));
        RunResult result = runProgram({"kyvorath.cfg", "--undo"});
        stopCounting();
        std::string index = folder.read("players.idx");
        std::string kept = folder.read("players.idx.undo");
        EXPECT_TRUE(index == ran || index == before);
        EXPECT_TRUE(kept == record || kept == spent);
        if (result.status == 0) {
            EXPECT_EQ(index, before);
            EXPECT_EQ(kept, spent);
        } else {
            ++stops;
            EXPECT_EQ(result.status, 1);
            EXPECT_TRUE(endsWith(result.console, "\r\nAborting...\r\n"));
            EXPECT_TRUE(startsWith(result.errors, "stelvix: ") &&
                        result.errors.find('\n') == result.errors.size() - 1)
                << result.errors;
            if (renamesSwap) {
                EXPECT_EQ(index, ran);
                EXPECT_EQ(kept, record);
            }
        }
    }
    // Most of its operations stop it: its reads, its temporaries, its renames.
    EXPECT_GT(stops * 2, operations) << stops << " of " << operations;
    std::filesystem::current_path(startFolder);
}

std::string variantName(const ::testing::TestParamInfo<int>& variant) {
    const char* const variantNames[] = {"ExampleIndex", "FreshIndex", "WithHistory"};
    return variantNames[variant.param];
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultInjection,
                         ::testing::Values(Variant::exampleIndex, Variant::freshIndex, Variant::withHistory),
                         variantName);

} // namespace
