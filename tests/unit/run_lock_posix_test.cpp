// The run's locks against a lock file removed while the run holds it, made
// to happen at a chosen call through the fake system table, without racing.
#include "harness.hpp"
#include "io/lock/run_lock.hpp"
#include "io/path/file_identity.hpp"
#include "os/process.hpp"
#include "os/system.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string listingOfTurn(int turn) {
    std::string text;
    for (int line = 1; line <= 11; ++line) {
        text += line == 5 ? "Game 3, turn " + std::to_string(turn) + "\r\n" : "\r\n";
    }
    return text +
           "Alpha                    1      10                 500\r\n"
           "Beta                     2       5                 700\r\n---\r\n";
}

// The lock file that the next action removes and makes anew, as a second
// run that found none would.
std::string lockToReplace;

void replaceLock() {
    fs::remove(lockToReplace);
    std::ofstream(lockToReplace) << "another run's\n";
}

// Every file under the folder with its bytes, the lock files aside.
std::map<std::string, std::string> filesUnder(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string path = entry.path().generic_string();
        if (entry.is_regular_file() && entry.path().extension() != ".lock") {
            files[path] = readWholeFile(path);
        }
    }
    return files;
}

class RunLock : public ::testing::Test {
protected:
    void SetUp() override {
        startFolder = fs::current_path();
        fs::current_path(folder.root);
        folder.write("run.cfg",
                     "Tester\nscores.lst\nplain.txt\nansi.ans\nplayers.idx\n15\n1\n14\n1\n11\n1\n1\n0\n8\n0\n"
                     "12\n1\n");
        folder.write("scores.lst", listingOfTurn(9));
        fs::create_directory(folder.path("site"));
    }
    void TearDown() override {
        fs::current_path(startFolder);
    }
    FakeSystem fake;
    ScratchFolder folder;
    fs::path startFolder;
};

// Right before the renames each lock is compared with the file at its
// name; one removed (and made anew by another run) stops the run, and no
// file changes: the index's, the history's and the site's lock alike, in a
// run, a check run and an undo.
TEST_F(RunLock, ALockFileRemovedWhileHeldStopsTheRunBeforeAnyFileChanges) {
    struct Case {
        const char* lock;
        std::vector<std::string> options;
    } cases[] = {
        {"players.idx.lock", {}},
        {"h.csv.lock", {"--history=h.csv"}},
        {"site/.stelvix-site.lock", {"--history=h.csv", "--site=site"}},
        {"players.idx.lock", {"--history=h.csv", "--check"}},
        {"players.idx.lock", {"--history=h.csv", "--undo"}},
    };
    int turn = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock + (" " + (c.options.empty() ? std::string() : c.options.back())));
        std::vector<std::string> arguments = {"run.cfg", "--history=h.csv", "--site=site"};
        for (int run = 0; run < 2; ++run) {
            folder.write("scores.lst", listingOfTurn(turn++));
            ASSERT_EQ(runProgram(arguments).status, 0);
        }
        // A new turn for the run (which the undo does not read), so every
        // file it writes would change.
        folder.write("scores.lst", listingOfTurn(turn++));
        const std::map<std::string, std::string> before = filesUnder(folder.root);
        lockToReplace = c.lock;
        beforeOperation(Operation::sync, ".tmp", replaceLock);
        arguments = {"run.cfg"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        RunResult result = runProgram(arguments);
        EXPECT_EQ(result.status, 1);
        std::string tail = std::string("Lost the lock on ") + c.lock + ".\r\nAborting...\r\n";
        ASSERT_GE(result.console.size(), tail.size());
        EXPECT_EQ(result.console.substr(result.console.size() - tail.size()), tail);
        EXPECT_EQ(result.errors, std::string("stelvix: the lock on ") + c.lock +
                                     " was removed while this run held it" + errorLineEnd);
        EXPECT_EQ(filesUnder(folder.root), before);
        EXPECT_EQ(folder.read(c.lock), "another run's\n");
    }
}

// The lock file the run takes is removed and made anew each time, as by
// runs that keep removing it: after its tries the run counts the lock as
// busy and stops, never going on without one.
int lockCalls = 0;

int lockThenReplace(int fd) {
    ++lockCalls;
    int result = realSystemCalls.lockFile(fd);
    replaceLock();
    return result;
}

TEST_F(RunLock, ALockFileReplacedAtEveryTryCountsAsBusy) {
    ASSERT_EQ(runProgram({"run.cfg"}).status, 0);
    folder.write("scores.lst", listingOfTurn(10));
    const std::string index = folder.read("players.idx");
    lockToReplace = "players.idx.lock";
    lockCalls = 0;
    systemCalls.lockFile = lockThenReplace;
    RunResult result = runProgram({"run.cfg"});
    systemCalls.lockFile = realSystemCalls.lockFile;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lockCalls, 8);
    std::string tail = "Another run is using players.idx.\r\nAborting...\r\n";
    ASSERT_GE(result.console.size(), tail.size());
    EXPECT_EQ(result.console.substr(result.console.size() - tail.size()), tail);
    EXPECT_EQ(result.errors, std::string("stelvix: players.idx: players.idx.lock was removed and made anew "
                                         "each of the 8 times this run took it") +
                                 errorLineEnd);
    EXPECT_EQ(folder.read("players.idx"), index);
}

// The lock's identity for the same-file rule is the file the run holds, as
// its descriptor tells, not whatever is at its name later; a lock file not
// there (a check's) is its folder and name; a lock the run has none of is
// the same as nothing.
TEST_F(RunLock, ALocksIdentityIsTheFileItsDescriptorHolds) {
    RunLocks locks;
    startRunLocks(locks);
    ASSERT_EQ(lockBeside(locks, LockedFile::index, textOf("players.idx"), true), LockState::held);
    fs::rename("players.idx.lock", "held.lock");
    folder.write("players.idx.lock", "another run's\n");
    FileIdentity held;
    FileIdentity atName;
    identifyFile(held, textOf("held.lock"));
    identifyFile(atName, textOf("players.idx.lock"));
    FileIdentity lock = lockIdentity(locks, LockedFile::index);
    EXPECT_TRUE(sameFile(lock, held));
    EXPECT_FALSE(sameFile(lock, atName));

    fs::remove("players.idx.lock");
    ASSERT_EQ(lockBeside(locks, LockedFile::index, textOf("players.idx"), false), LockState::absent);
    FileIdentity missing;
    identifyFile(missing, textOf("players.idx.lock"));
    lock = lockIdentity(locks, LockedFile::index);
    EXPECT_FALSE(lock.exists);
    EXPECT_TRUE(sameFile(lock, missing));
    EXPECT_FALSE(lockIdentity(locks, LockedFile::history).comparable);
    releaseRunLocks();
}

} // namespace
