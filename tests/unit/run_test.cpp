// Whole runs driven in-process.
#include "harness.hpp"
#include "os/path_rules.hpp"
#include "os/process.hpp"
#include "os/system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

const std::string banner = "Stelvix Version 1.1 (c) 2026 The Stelvix developers\r\n";

std::string listingWith(const std::string& rows) {
    std::string text;
    for (int line = 1; line <= 11; ++line) {
        text += line == 5 ? "Game 3, turn 9\r\n" : "\r\n";
    }
    return text + rows + "---\r\n";
}

class Run : public ::testing::Test {
protected:
    // A command-line word that begins with "/" is a switch, so the run is
    // started in the scratch folder and given a relative name.
    void SetUp() override {
        startFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.root);
        config = "run.cfg";
        // The reports in folders of their own, so a failure can be aimed at one.
        std::filesystem::create_directory(folder.path("p"));
        std::filesystem::create_directory(folder.path("a"));
        folder.write("run.cfg", "Tester\n" + folder.path("scores.lst") + "\n" + folder.path("p/plain.txt") +
                                    "\n" + folder.path("a/ansi.ans") + "\n" + folder.path("players.idx") +
                                    "\n15\n1\n14\n1\n11\n1\n1\n0\n8\n0\n12\n1\n");
        folder.write("scores.lst", listingWith("Alpha                    1      10                 500\r\n"
                                               "Beta                     2       5                 700\r\n"));
    }
    void TearDown() override {
        std::filesystem::current_path(startFolder);
    }
    FakeSystem fake;
    ScratchFolder folder;
    std::string config;
    std::filesystem::path startFolder;
};

TEST_F(Run, ASuccessfulRunEchoesThePlainReportOnTheConsole) {
    RunResult result = runProgram({config, "ignored", "/switch"});
    EXPECT_EQ(result.status, 0);
    std::string messages = banner + "Reading " + folder.path("players.idx") +
                           ".\r\nCreating new player index\r\nWriting " + folder.path("players.idx") +
                           ".\r\n";
    EXPECT_EQ(result.console, messages + folder.read("p/plain.txt"));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.speakerTones, 0);
    // The index as the old program wrote it, then the trailer.
    const std::string index = "Alpha" + std::string(18, ' ') + "\r\n500\r\n10\r\nBeta" +
                              std::string(19, ' ') + "\r\n700\r\n5\r\n---\r\n";
    EXPECT_EQ(folder.read("players.idx").substr(0, index.size()), index);
    EXPECT_EQ(folder.read("players.idx").substr(index.size(), 25), "Stelvix index trailer 1\r\n");
}

TEST_F(Run, NoConfigurationNameGivesTheUsage) {
    for (auto arguments : {std::vector<std::string>{}, std::vector<std::string>{"/a", "-b"}}) {
        RunResult result = runProgram(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.console, banner + "Usage: STELVIX Config_file_name\r\n\r\n");
        EXPECT_EQ(result.speakerTones, 1);
    }
}

TEST_F(Run, AFailedConsoleIsReportedOnStandardErrorAndNeverStopsTheFiles) {
    failConsole(true);
    RunResult result = runProgram({config});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, std::string("Error writing standard output.") + errorLineEnd);
    EXPECT_EQ(result.console, "");
    failConsole(false);
    RunResult again = runProgram({config});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.console.substr(again.console.size() - folder.read("p/plain.txt").size()),
              folder.read("p/plain.txt"));
    // The first run wrote the index; the second read it.
    EXPECT_EQ(again.console.find("Creating"), std::string::npos);

    failConsole(true);
    RunResult usage = runProgram({});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.errors, std::string("Error writing standard output.") + errorLineEnd);
}

TEST_F(Run, AReportWriteFailureIsNamedAfterTheRun) {
    ASSERT_EQ(runProgram({config}).status, 0);
    const std::string index = folder.read("players.idx");
    for (const char* failing : {"a/ansi.ans", "p/plain.txt"}) {
        failWritesTo(folder.path(failing).substr(0, folder.path(failing).rfind('/') + 1));
        RunResult result = runProgram({config});
        stopFailingWrites();
        EXPECT_EQ(result.status, 1);
        std::string tail = "Error writing " + folder.path(failing) + ".\r\nAborting...\r\n";
        ASSERT_GE(result.console.size(), tail.size());
        EXPECT_EQ(result.console.substr(result.console.size() - tail.size()), tail);
        EXPECT_EQ(result.speakerTones, 1);
        EXPECT_EQ(folder.read("players.idx"), index);
    }
}

TEST_F(Run, AReportFileThatCannotBeCreatedChangesNothing) {
    std::string cfg = folder.read("run.cfg");
    cfg.replace(cfg.find(folder.path("a/ansi.ans")), folder.path("a/ansi.ans").size(),
                folder.path("none/ansi.ans"));
    folder.write("run.cfg", cfg);
    RunResult result = runProgram({config});
    EXPECT_EQ(result.status, 1);
    std::string tail = "Writing " + folder.path("players.idx") + ".\r\nError opening " +
                       folder.path("none/ansi.ans") + ".\r\nAborting...\r\n";
    EXPECT_EQ(result.console.substr(result.console.size() - tail.size()), tail);
    EXPECT_EQ(result.errors,
              "stelvix: " + folder.path("none/ansi.ans") + ": " + missingFileText(true) + errorLineEnd);
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"a", "p", "players.idx.lock", "run.cfg", "scores.lst"}));
    EXPECT_FALSE(folder.exists("p/plain.txt"));
}

// Help and version answer without a run: text on standard output, status 0,
// no alarm, no file read or written, wherever the word stands.
TEST_F(Run, HelpAndVersionTouchNothingAndRingNoAlarm) {
    const std::vector<std::string> before = folder.names();
    struct Case {
        std::vector<std::string> arguments;
        const char* firstLine;
    } cases[] = {
        {{"--help"}, "Usage: stelvix CONFIG_FILE [OPTION]...\n"},
        {{config, "--version"}, "stelvix (Stelvix) 1.1\n"},
        {{"--version", "x", "--help"}, "Usage: stelvix CONFIG_FILE [OPTION]...\n"},
    };
    for (const Case& c : cases) {
        RunResult result = runProgram(c.arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.console.substr(0, std::string(c.firstLine).size()), c.firstLine);
        EXPECT_EQ(result.speakerTones, 0);
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(folder.names(), before);
    }
}

// When standard output fails and the run also stops, standard error holds
// the one line that says why, not the console's failure.
TEST_F(Run, AStopWithAFailedConsoleStillSaysWhyInOneLine) {
    failConsole(true);
    RunResult result = runProgram({"missing.cfg"});
    failConsole(false);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "stelvix: missing.cfg: " + missingFileText(false) + errorLineEnd);
}

// The names each lookup of a run asked for, by the last part.
std::vector<std::string> lookedUp;
int (*lookUpBefore)(int, const char*, FileStatus*) = nullptr;

int countedLookUp(int folder, const char* name, FileStatus* status) {
    lookedUp.emplace_back(name);
    return lookUpBefore(folder, name, status);
}

// Once the run holds its locks no file of it changes before the commit, so
// each path is looked up once: the index and the history before their
// locks, every other file once, however often it is read or checked; the
// inputs the run reads are opened instead, and known by their handles.
TEST_F(Run, EachPathIsLookedUpOnceUnderTheLocks) {
    ASSERT_EQ(runProgram({config, "--history=" + folder.path("h.csv")}).status, 0);
    lookedUp.clear();
    lookUpBefore = systemCalls.statusAt;
    systemCalls.statusAt = countedLookUp;
    RunResult result =
        runProgram({config, "--history=" + folder.path("h.csv"), "--html=" + folder.path("p.html")});
    systemCalls.statusAt = lookUpBefore;
    ASSERT_EQ(result.status, 0) << result.console;
    auto times = [](const char* name) {
        return std::count(lookedUp.begin(), lookedUp.end(), std::string(name));
    };
    // Where paths are not walked by parts (Windows), an input is looked up
    // by its name, then opened.
    const long looked = pathsWalkedByParts ? 0 : 1;
    EXPECT_EQ(times("players.idx"), 1 + looked); // for its lock
    EXPECT_EQ(times("scores.lst"), looked);
    EXPECT_EQ(times("h.csv"), 1 + looked); // the history's own lock, as the index's
    EXPECT_EQ(times("plain.txt"), 1);
    EXPECT_EQ(times("p.html"), 1);
    // The configuration is known by the handle it was read through, a lock
    // by its descriptor: it is looked up only to be compared with its name,
    // when it is taken and right before the renames.
    EXPECT_EQ(times("run.cfg"), looked);
    EXPECT_EQ(times("players.idx.lock"), 2);
    EXPECT_EQ(times("h.csv.lock"), 2);
}

// How many times a run opened the file whose path ends with name.
std::ptrdiff_t opensOf(const std::vector<OperationRecord>& log, const std::string& name) {
    return std::count_if(log.begin(), log.end(), [&name](const OperationRecord& op) {
        return op.kind == Operation::open && op.path.size() >= name.size() &&
               op.path.compare(op.path.size() - name.size(), name.size(), name) == 0;
    });
}

// The index is opened once a run, for the merge and the undo record alike,
// which keeps the bytes the merge read; the listing once, too.
TEST_F(Run, TheIndexIsOpenedOnceForTheMergeAndItsUndoRecord) {
    ASSERT_EQ(runProgram({config}).status, 0);
    std::string before = folder.read("players.idx");
    countAllOperations(0);
    RunResult result = runProgram({config});
    stopCounting();
    ASSERT_EQ(result.status, 0) << result.console << result.errors;
    EXPECT_EQ(opensOf(operationLog(), "players.idx"), 1);
    EXPECT_EQ(opensOf(operationLog(), "scores.lst"), 1);
    std::string record = folder.read("players.idx.undo");
    ASSERT_GE(record.size(), before.size());
    EXPECT_EQ(record.substr(record.size() - before.size()), before);
}

#ifndef _WIN32
// A FIFO listing is opened once: a writer that waits in its open hands its
// bytes to the first reader, and a second open would find it gone. (With no
// writer at all, as here, the listing reads as empty and the run stops.)
TEST_F(Run, AFifoListingIsOpenedOnce) {
    std::string fifo = folder.path("scores.lst");
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    countAllOperations(0);
    RunResult result = runProgram({config});
    stopCounting();
    EXPECT_EQ(opensOf(operationLog(), "scores.lst"), 1);
    EXPECT_NE(result.errors.find("the listing ends at line 0 without its closing line"), std::string::npos)
        << result.errors;
}
#endif

// --undo opens the history once: the check that it is the one the last run
// wrote reads it, and the turn it puts back is copied through that handle.
TEST_F(Run, UndoOpensTheHistoryOnce) {
    const std::vector<std::string> arguments = {config, "--history=" + folder.path("h.csv")};
    ASSERT_EQ(runProgram(arguments).status, 0);
    std::string first = folder.read("h.csv");
    ASSERT_EQ(runProgram(arguments).status, 0);
    std::vector<std::string> undo = arguments;
    undo.emplace_back("--undo");
    countAllOperations(0);
    RunResult result = runProgram(undo);
    stopCounting();
    ASSERT_EQ(result.status, 0) << result.console << result.errors;
    EXPECT_EQ(opensOf(operationLog(), "h.csv"), 1);
    EXPECT_EQ(folder.read("h.csv"), first);
}

// The history is opened once a run, however many read it: its check, the
// page's charts and the site (from the archive of its turns), the undo
// record's copy of the turn a re-run replaces, and the new history.
TEST_F(Run, TheHistoryIsOpenedOnceForAllThatReadIt) {
    std::filesystem::create_directory(folder.path("site"));
    const std::vector<std::string> arguments = {config, "--history=" + folder.path("h.csv"),
                                                "--html=" + folder.path("p.html"),
                                                "--site=" + folder.path("site")};
    for (const char* run : {"first turn", "the same turn again"}) {
        SCOPED_TRACE(run);
        countAllOperations(0);
        RunResult result = runProgram(arguments);
        stopCounting();
        ASSERT_EQ(result.status, 0) << result.console << result.errors;
        long opens = 0;
        for (const OperationRecord& op : operationLog()) {
            bool history = op.path.size() >= 5 && op.path.compare(op.path.size() - 5, 5, "h.csv") == 0;
            opens += op.kind == Operation::open && history ? 1 : 0;
        }
        // On the first turn the one opening finds no history (where paths
        // are not walked by parts, its name is looked up and finds none).
        EXPECT_EQ(opens, std::string(run) == "first turn" && !pathsWalkedByParts ? 0 : 1);
    }
    EXPECT_NE(folder.read("p.html").find("<svg"), std::string::npos);
    // The rows of the turn the second run replaced, copied from the history.
    EXPECT_NE(folder.read("players.idx.undo").find(",Alpha,1,10,500\r\n"), std::string::npos);
}

// The page's charts come from the archive only where it holds the history
// exactly: a title the code page cannot hold (a history edited by hand) is
// read again from the history, through the same open file.
TEST_F(Run, APageShowsTheHistorysOwnTitlesWhereTheArchiveCannotHoldThem) {
    folder.write("h.csv",
                 "turn,title,id,name,alive,planets,production\r\n"
                 "1,Turn 1,1,Alpha,1,8,400\r\n"
                 "2,Turn 2 \xE2\x82\xAC,1,Alpha,1,9,450\r\n"
                 "3,Turn 3,1,Alpha,1,9,470\r\n");
    countAllOperations(0);
    RunResult result =
        runProgram({config, "--history=" + folder.path("h.csv"), "--html=" + folder.path("p.html")});
    stopCounting();
    ASSERT_EQ(result.status, 0) << result.console << result.errors;
    EXPECT_NE(folder.read("p.html").find("Turn 2 \xE2\x82\xAC"), std::string::npos);
    long opens = 0;
    for (const OperationRecord& op : operationLog()) {
        bool history = op.path.size() >= 5 && op.path.compare(op.path.size() - 5, 5, "h.csv") == 0;
        opens += op.kind == Operation::open && history ? 1 : 0;
    }
    EXPECT_EQ(opens, 1);
}

// The pages of a run made at a fixed time.
const char* fixedGenerationTime(const char* name) {
    return std::string(name) == "SOURCE_DATE_EPOCH" ? "1700000000" : realSystemCalls.environmentValue(name);
}

// A corrected listing of the history's last turn replaces that turn in the
// page's charts and on the site, as if the turn had never been read before:
// the archive of the turns drops the rows it replaces.
TEST_F(Run, ACorrectedTurnReplacesItsRowsInThePageAndTheSite) {
    systemCalls.environmentValue = fixedGenerationTime;
    const std::string history =
        "turn,title,id,name,alive,planets,production\r\n"
        "1,\"Game 3, turn 7\",1,Alpha,1,8,400\r\n1,\"Game 3, turn 7\",2,Beta,1,3,90\r\n"
        "2,\"Game 3, turn 8\",1,Alpha,1,9,450\r\n2,\"Game 3, turn 8\",2,Beta,1,4,95\r\n";
    const std::string first = listingWith(
        "Alpha                    1      10               54321\r\n"
        "Beta                     2       5                 700\r\n");
    const std::string corrected = listingWith(
        "Alpha                    1      11               23456\r\n"
        "Beta                     2       5                 700\r\n");
    const std::vector<std::string> arguments = {config, "--history=" + folder.path("h.csv"),
                                                "--html=" + folder.path("p.html"),
                                                "--site=" + folder.path("site")};
    auto outputs = [&](const std::vector<std::string>& listings) {
        std::filesystem::remove_all(folder.path("site"));
        std::filesystem::create_directory(folder.path("site"));
        std::filesystem::remove(folder.path("players.idx"));
        folder.write("h.csv", history);
        for (const std::string& listing : listings) {
            folder.write("scores.lst", listing);
            EXPECT_EQ(runProgram(arguments).status, 0);
        }
        return std::vector<std::string>{folder.read("p.html"), folder.read("site/turn-9.html"),
                                        folder.read("site/empire-1.html"), folder.read("h.csv")};
    };
    std::vector<std::string> direct = outputs({corrected});
    std::vector<std::string> replaced = outputs({first, corrected});
    systemCalls.environmentValue = realSystemCalls.environmentValue;
    ASSERT_EQ(direct.size(), replaced.size());
    // The site's page of the corrected turn says so next to the turn.
    const std::string mark = "News of turn 9 (corrected)</h2>";
    std::size_t marked = replaced[1].find(mark);
    ASSERT_NE(marked, std::string::npos);
    replaced[1].replace(marked, mark.size(), "News of turn 9</h2>");
    for (std::size_t i = 0; i < direct.size(); ++i) {
        EXPECT_EQ(replaced[i].find("54321"), std::string::npos) << i;
        EXPECT_EQ(replaced[i], direct[i]) << i;
    }
}

// Of the history's turns that show one game turn (a history edited by
// hand), only the last has the page: one line in the list of turns and one
// entry in the feeds.
TEST_F(Run, OfTurnsShowingOneGameTurnTheLastHasItsPage) {
    systemCalls.environmentValue = fixedGenerationTime;
    folder.write("h.csv",
                 "turn,title,id,name,alive,planets,production\r\n"
                 "1,\"Game 3, turn 7\",1,Alpha,1,8,400\r\n"
                 "2,\"Game 3, turn 7\",1,Alpha,1,9,450\r\n"
                 "3,\"Game 3, turn 8\",1,Alpha,1,9,470\r\n");
    std::filesystem::create_directory(folder.path("site"));
    RunResult result =
        runProgram({config, "--history=" + folder.path("h.csv"), "--site=" + folder.path("site")});
    systemCalls.environmentValue = realSystemCalls.environmentValue;
    ASSERT_EQ(result.status, 0) << result.console << result.errors;
    auto count = [](const std::string& text, const std::string& part) {
        long found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++found;
        }
        return found;
    };
    std::string feed = folder.read("site/feed.json");
    EXPECT_EQ(count(feed, "\"title\": \"Turn "), 3) << feed;
    EXPECT_EQ(count(feed, "\"title\": \"Turn 7\""), 1) << feed;
    EXPECT_EQ(count(folder.read("site/turns.html"), "<tr><th scope=\"row\">"), 3);
}

} // namespace
