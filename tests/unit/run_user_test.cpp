// Whom a run works as: root works as the owner of another user's game,
// through the fake system's switch, which is never made for real.
#include "io/proc/run_user.hpp"

#include "harness.hpp"
#include "os/process.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The configuration file's owner and its folder's, for a run of the user.
struct ChoiceCase {
    const char* name;
    std::uint32_t effective;
    std::uint32_t file;
    std::uint32_t folder;
    RunUserChoice choice;
    std::uint32_t user;
};

TEST(RunUser, RootWorksAsTheOneOtherOwnerOfTheConfigurationOrItsFolder) {
    const ChoiceCase cases[] = {
        {"a user's own run", 1000, 1000, 1000, RunUserChoice::asItIs, 1000},
        {"a user's run on another's game", 1000, 1001, 1002, RunUserChoice::asItIs, 1000},
        {"root's own game", 0, 0, 0, RunUserChoice::asItIs, 0},
        {"another user's file in root's folder", 0, 1001, 0, RunUserChoice::owner, 1001},
        {"root's file in another user's folder", 0, 0, 1001, RunUserChoice::owner, 1001},
        {"another user's file in their folder", 0, 1001, 1001, RunUserChoice::owner, 1001},
        {"two other users", 0, 1001, 1002, RunUserChoice::twoOwners, 0},
    };
    for (const ChoiceCase& row : cases) {
        RunUser chosen = chooseRunUser(row.effective, row.file, row.folder);
        EXPECT_EQ(chosen.choice, row.choice) << row.name;
        if (row.choice != RunUserChoice::twoOwners) {
            EXPECT_EQ(chosen.user, row.user) << row.name;
        }
    }
}

class Switch : public ::testing::Test {
protected:
    FakeSystem fake;
};

// Groups first, then the group ids, then the user ids, then the check: a
// group of root's is never kept once the user ids are another's.
TEST_F(Switch, TakesTheGroupsThenTheGroupThenTheUserThenChecksTheIds) {
    fakeUserEntry(5, 60);
    UserSwitch done = becomeUser(5);
    EXPECT_EQ(done.failure, SwitchFailure::none);
    EXPECT_EQ(takeSwitchSteps(), "groups 5\ngid 60\nuid 5\nids\n");
    EXPECT_EQ(systemCalls.userId(), 5u);
}

// Each step that fails ends the switch there, and says which it was.
TEST_F(Switch, StopsAtTheFirstStepThatFails) {
    struct StepCase {
        int step;
        SwitchFailure failure;
        const char* steps;
    };
    const StepCase cases[] = {
        {1, SwitchFailure::groups, "groups 5\n"},
        {2, SwitchFailure::groupIds, "groups 5\ngid 60\n"},
        {3, SwitchFailure::userIds, "groups 5\ngid 60\nuid 5\n"},
        {4, SwitchFailure::idsUnknown, "groups 5\ngid 60\nuid 5\nids\n"},
    };
    for (const StepCase& row : cases) {
        resetFakeUsers();
        fakeUserEntry(5, 60);
        failSwitchStep(row.step, EPERM);
        UserSwitch done = becomeUser(5);
        EXPECT_EQ(done.failure, row.failure) << row.step;
        EXPECT_EQ(done.code, EPERM) << row.step;
        EXPECT_EQ(takeSwitchSteps(), row.steps) << row.step;
    }
}

TEST_F(Switch, AUserTheDatabaseDoesNotKnowIsNoSwitch) {
    fakeUserEntry(6, 60);
    EXPECT_EQ(becomeUser(5).failure, SwitchFailure::noEntry);
    EXPECT_EQ(takeSwitchSteps(), "groups 5\n");
}

// The ids the process has after the switch: any of root's left, or any
// that is not the user's or the group's, fails the switch.
TEST_F(Switch, EveryIdMustBeTheUsersAndNoneRoots) {
    struct IdsCase {
        std::uint32_t users[3];
        std::uint32_t groups[3];
        SwitchFailure failure;
    };
    const IdsCase cases[] = {
        {{5, 5, 5}, {60, 60, 60}, SwitchFailure::none},    {{5, 5, 0}, {60, 60, 60}, SwitchFailure::idsLeft},
        {{0, 5, 5}, {60, 60, 60}, SwitchFailure::idsLeft}, {{5, 5, 5}, {60, 0, 60}, SwitchFailure::idsLeft},
        {{5, 5, 5}, {60, 60, 61}, SwitchFailure::idsLeft}, {{5, 7, 5}, {60, 60, 60}, SwitchFailure::idsLeft},
    };
    for (const IdsCase& row : cases) {
        resetFakeUsers();
        fakeUserEntry(5, 60);
        reportIdsAfterSwitch(row.users, row.groups);
        EXPECT_EQ(becomeUser(5).failure, row.failure) << row.users[0] << row.users[2] << row.groups[1];
    }
    // A user whose group is root's keeps an id of root.
    resetFakeUsers();
    fakeUserEntry(5, 0);
    EXPECT_EQ(becomeUser(5).failure, SwitchFailure::idsLeft);
}

// The stop: the console line, and the reason on standard error.
FileStatus statusOf(std::uint32_t owner) {
    FileStatus status = {};
    status.kind = FileKind::regular;
    status.owner = owner;
    return status;
}
FileStatus fileOwned;
FileStatus folderOwned;

void workAsTheOwner() {
    workAsOwnerOf(textOf("game.cfg"), fileOwned, folderOwned);
}

class Stop : public ::testing::Test {
protected:
    void SetUp() override {
        startModules();
    }
    // The status of the stop (-1 when the run went on), with its console
    // and its standard error in console and errors.
    int stop(std::uint32_t file, std::uint32_t folder) {
        fileOwned = statusOf(file);
        folderOwned = statusOf(folder);
        takeErrors();
        int status = callModule(workAsTheOwner, console);
        errors = takeErrors();
        return status;
    }
    FakeSystem fake;
    std::string console;
    std::string errors;
};

TEST_F(Stop, AFailedSwitchStopsTheRunWithItsReason) {
    if (systemCalls.userId() != 0) {
        GTEST_SKIP() << "the choice is root's: run as root";
    }
    struct StopCase {
        const char* name;
        std::uint32_t file;
        std::uint32_t folder;
        int failingStep;
        const char* reason;
    };
    const StopCase cases[] = {
        {"two owners", 1001, 1002, 0,
         "game.cfg: the file belongs to uid 1001 and its folder to uid 1002: a root run works as the game's "
         "one owner"},
        {"no entry", 1001, 0, 0, "game.cfg: its owner, uid 1001, is not in the user database"},
        {"initgroups", 5, 0, 1, "game.cfg: cannot work as its owner, uid 5 (initgroups): "},
        {"setgid", 0, 5, 2, "game.cfg: cannot work as its owner, uid 5 (setgid): "},
        {"setuid", 5, 5, 3, "game.cfg: cannot work as its owner, uid 5 (setuid): "},
        {"getresuid", 5, 5, 4, "game.cfg: cannot work as its owner, uid 5 (getresuid): "},
    };
    for (const StopCase& row : cases) {
        resetFakeUsers();
        fakeUserEntry(5, 60);
        failSwitchStep(row.failingStep, EPERM);
        EXPECT_EQ(stop(row.file, row.folder), 1) << row.name;
        EXPECT_EQ(console, "Cannot run as the owner of game.cfg.\r\nAborting...\r\n") << row.name;
        std::string reason = std::string("stelvix: ") + row.reason;
        reason += row.failingStep != 0 ? std::strerror(EPERM) : "";
        EXPECT_EQ(errors, reason + errorLineEnd) << row.name;
    }
    std::uint32_t users[3] = {5, 5, 0};
    std::uint32_t groups[3] = {60, 60, 60};
    resetFakeUsers();
    fakeUserEntry(5, 60);
    reportIdsAfterSwitch(users, groups);
    EXPECT_EQ(stop(5, 5), 1);
    std::string reason =
        "stelvix: game.cfg: cannot work as its owner, uid 5: an id of root remains (uids 5 5 0, "
        "gids 60 60 60)";
    EXPECT_EQ(errors, reason + errorLineEnd);
}

TEST_F(Stop, RootsOwnGameAndAUsersRunGoOnAsTheyAre) {
    EXPECT_EQ(stop(systemCalls.userId(), systemCalls.userId()), -1);
    EXPECT_EQ(stop(0, 0), -1);
    EXPECT_EQ(console + errors, "");
    EXPECT_EQ(takeSwitchSteps(), "");
}

// A whole run on another user's game: the switch comes before the run
// opens anything but its configuration, and the run then goes on as that
// user's, its console as root's own run shows it.
TEST(RunAsOwner, SwitchesBeforeItOpensAnythingButTheConfiguration) {
    FakeSystem fake;
    if (systemCalls.userId() != 0) {
        GTEST_SKIP() << "the choice is root's: run as root";
    }
    ScratchFolder folder;
    std::filesystem::path startFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.root);
    folder.write("run.cfg",
                 "Tester\nscores.lst\nplain.txt\nansi.ans\nplayers.idx\n"
                 "15\n1\n14\n1\n11\n1\n1\n0\n8\n0\n12\n1\n");
    std::string listing;
    for (int line = 1; line <= 11; ++line) {
        listing += line == 5 ? "Game 3, turn 9\r\n" : "\r\n";
    }
    folder.write("scores.lst", listing + "Alpha                    1      10                 500\r\n---\r\n");
    RunResult own = runProgram({"run.cfg", "--check"});
    fakeUserEntry(1001, 1002);
    reportOwner("run.cfg", 1001);
    countAllOperations(0);
    RunResult owners = runProgram({"run.cfg"});
    stopCounting();
    std::filesystem::current_path(startFolder);
    EXPECT_EQ(owners.status, 0) << owners.errors;
    EXPECT_EQ(takeSwitchSteps(), "groups 1001\ngid 1002\nuid 1001\nids\n");
    EXPECT_EQ(systemCalls.userId(), 1001u);
    std::vector<OperationRecord> log = operationLog();
    ASSERT_GE(operationsBeforeSwitch(), 1);
    for (int i = 0; i < operationsBeforeSwitch(); ++i) {
        EXPECT_EQ(log[static_cast<std::size_t>(i)].path, "run.cfg") << i;
    }
    std::string checked = "Check only: no file changed.\r\n";
    ASSERT_GE(own.console.size(), checked.size());
    EXPECT_EQ(owners.console, own.console.substr(0, own.console.size() - checked.size()));
    EXPECT_TRUE(folder.exists("plain.txt"));
}

} // namespace
