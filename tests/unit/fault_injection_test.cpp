// Every file operation of a whole run, made to fail one at a time: each run
// ends with the message for that point and changes no file, or loses
// nothing and gives the same files as a run without a failure. Only a
// rename at the commit can leave some files new and the rest old, each of
// them complete.
#include "harness.hpp"
#include "os/path_rules.hpp"
#include "os/process.hpp"
#include "os/system.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// The runs: on the example's index, on none, on the example's index with
// a history of one turn that the run adds its turn to, and the same with
// the players' site, whose folder holds pages of an earlier run.
enum Variant { exampleIndex, freshIndex, withHistory, withSite };

// The site's files before the run: pages the run writes again (a turn's
// page without its link to the next turn is written anew) and a file it
// leaves alone.
const std::pair<const char*, const char*> oldSite[] = {
    {"turn-47.html", "old page of turn 47"},
    {"index.html", "old front page"},
    {"turns.html", "old turns"},
    {"feed.atom", "old feed"},
    {"report.txt", "old report"},
    {"notes.txt", "the sysop's"},
};
// The site's lock, which the run leaves as every lock.
const char siteLock[] = ".stelvix-site.lock";

const char oldHistory[] =
    "turn,title,id,name,alive,planets,production\r\n"
    "1,Turn 47,1,Hegemony of Vael,1,27,16020\r\n";

// Every run's random source gives 1, 2, 3, ... so that the temporary of
// the run's file n is ".stelvix-<n + 1 in 16 hex digits>.tmp" (the site's
// files after the run's own, ".stelvix-site-...").
void numberTemporaries() {
    std::vector<unsigned long long> numbers;
    for (unsigned long long n = 1; n <= 64; ++n) {
        numbers.push_back(n);
    }
    fixRandomValues(numbers);
}

// The environment of the runs with a site, the time of their pages fixed.
const char* fixedTimeOfPages(const char* name) {
    return std::strcmp(name, "SOURCE_DATE_EPOCH") == 0 ? "1700000000"
                                                       : realSystemCalls.environmentValue(name);
}

// The target a temporary of the run was renamed to, "" for none.
std::string renameTarget(const std::vector<OperationRecord>& log, const std::string& temporary) {
    for (const OperationRecord& op : log) {
        if (op.kind == Operation::rename && op.path == temporary) {
            return op.target;
        }
    }
    return "";
}

// The site folder's files, but its lock, by name.
std::map<std::string, std::string> siteFiles(const ScratchFolder& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::is_directory(folder.path("site"))) {
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("site"))) {
        std::string name = entry.path().filename().string();
        if (name != siteLock) {
            files[name] = readWholeFile(entry.path().string());
        }
    }
    return files;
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
        // The pages say when they were made: at one time in every run.
        if (withSite()) {
            systemCalls.environmentValue = fixedTimeOfPages;
        }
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
        return GetParam() == Variant::withHistory || withSite();
    }
    bool withSite() const {
        return GetParam() == Variant::withSite;
    }
    std::vector<std::string> arguments() const {
        if (withSite()) {
            return {"kyvorath.cfg", "--history=history.csv", "--site=site"};
        }
        if (withHistory()) {
            return {"kyvorath.cfg", "--history=history.csv"};
        }
        return {"kyvorath.cfg"};
    }
    // The folder before every run: old reports, and the old index or none.
    void layOut() {
        for (const std::string& name : folder.names()) {
            std::filesystem::remove_all(name);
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
        if (withSite()) {
            std::filesystem::create_directory("site");
            for (const auto& [name, bytes] : oldSite) {
                folder.write(std::string("site/") + name, bytes);
            }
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
    // What a failure of an operation on the site's folder does. Its
    // temporaries are named for their targets by the renames of the
    // reference run; the turn's page is read again as the front page; the
    // folder's sync only warns. The folder itself, the site's lock and an
    // old page read for its links:
    // the run stops, or goes on as without the failure (an old page that
    // cannot be read is written anew, as one without its link is).
    static Expectation expectInSite(const std::vector<OperationRecord>& log, const OperationRecord& op) {
        // After the commit an old file is kept for --undo: one that cannot
        // be is removed with the rest, and the run is done as before.
        if (op.kind == Operation::rename && startsWith(op.target, "site/.stelvix-kept-")) {
            return {Outcome::losesNothing, ""};
        }
        std::string target = renameTarget(log, op.path);
        if (op.kind == Operation::sync) {
            return {Outcome::warns, ""}; // the folder's, after the renames
        }
        if (target.empty()) {
            return {Outcome::safe, ""};
        }
        if (op.kind == Operation::remove) {
            return {Outcome::warns, "stelvix: warning: cannot remove the old " + target + ", left as " +
                                        op.path + ": " + std::strerror(EIO) + errorLineEnd};
        }
        if (!op.forWriting) {
            return op.kind == Operation::close
                       ? Expectation{Outcome::losesNothing, ""}
                       : Expectation{Outcome::stops, "Error writing site/index.html."};
        }
        return {Outcome::stops, "Error writing " + target + "."};
    }
    // What a failure of operation n (counted from 1) of the reference run does.
    Expectation expect(const std::vector<OperationRecord>& log, std::size_t n) const {
        const OperationRecord& op = log[n - 1];
        if (startsWith(op.path, "site/")) {
            return expectInSite(log, op);
        }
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
        if (op.path == "players.idx" && freshIndex()) {
            // The opening that finds no index: one that fails is looked at
            // by its name, which finds none either.
            return {Outcome::losesNothing, ""};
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
    const std::map<std::string, std::string> freshSite = siteFiles(folder);
    std::map<std::string, std::string> beforeSite;
    for (const auto& [name, bytes] : oldSite) {
        if (withSite()) {
            beforeSite[name] = bytes;
        }
    }
    std::set<Operation> kinds;
    std::vector<int> renameOrder;
    std::vector<std::string> renamedTo;
    for (const OperationRecord& op : operations) {
        kinds.insert(op.kind);
        if (op.kind == Operation::rename) {
            renameOrder.push_back(temporaryNumber(op.path));
            renamedTo.push_back(op.target);
        }
    }
    // open, read, write, close, sync, rename all occur, and the removal of
    // the old files where the renames swap them.
    ASSERT_EQ(kinds.size(), renamesSwap ? 7u : 6u);
    // The undo record and the reports, then the site's files (-1), then
    // the index and the history, which are synced; after the commit the
    // site's old files go to the names they are kept under for --undo.
    std::size_t kept = 0;
    for (const auto& [name, bytes] : freshSite) {
        kept += startsWith(name, ".stelvix-kept-") ? 1 : 0;
    }
    std::vector<int> order = {1, 2, 3};
    std::size_t siteRenames = withSite() ? freshSite.size() - 1 - kept : 0; // all but the sysop's notes
    order.insert(order.end(), siteRenames, -1);
    order.push_back(0);
    if (withHistory()) {
        order.push_back(4);
    }
    order.insert(order.end(), kept, -1);
    ASSERT_EQ(renameOrder, order);
    ASSERT_TRUE(!withSite() || siteRenames > std::size(oldSite)) << "the site wrote too few files";
    std::set<std::string> allowed = {"kyvorath.cfg",     "scores.lst",  "players.idx", "players.idx.lock",
                                     "players.idx.undo", "ranking.txt", "ranking.ans"};
    if (withHistory()) {
        allowed.insert({"history.csv", "history.csv.lock"});
    }
    if (withSite()) {
        allowed.insert("site");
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
            std::map<std::string, std::string> site = beforeSite;
            for (int k = 0; k < renamedBefore; ++k) {
                const std::string& target = renamedTo[static_cast<std::size_t>(k)];
                if (startsWith(target, "site/")) {
                    site[target.substr(5)] = freshSite.at(target.substr(5));
                }
            }
            EXPECT_TRUE(siteFiles(folder) == site) << "the site is not as it was";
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
            std::map<std::string, std::string> site = siteFiles(folder);
            std::map<std::string, std::string> wanted = freshSite;
            if (op.kind == Operation::rename && startsWith(op.target, "site/.stelvix-kept-")) {
                wanted.erase(op.target.substr(5));
            }
            // The site's undo set names the index the run wrote.
            if (expected.outcome == Outcome::dropsTrailer) {
                wanted.erase(".stelvix-undo");
                site.erase(".stelvix-undo");
            }
            if (op.kind == Operation::remove && startsWith(op.path, "site/")) {
                // The site's old file that could not be removed is left
                // whole, and only it.
                std::string target = renameTarget(operations, op.path);
                EXPECT_EQ(site[op.path.substr(5)], beforeSite[target.substr(5)]) << target;
                site.erase(op.path.substr(5));
            }
            EXPECT_TRUE(site == wanted) << "the site is not the one of the run without a failure";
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
    const char* const variantNames[] = {"ExampleIndex", "FreshIndex", "WithHistory", "WithSite"};
    return variantNames[variant.param];
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultInjection,
                         ::testing::Values(Variant::exampleIndex, Variant::freshIndex, Variant::withHistory,
                                           Variant::withSite),
                         variantName);

} // namespace
