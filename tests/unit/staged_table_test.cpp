// The run's one table of staged files, the run's own and a site's: the
// commit renames them tier by tier, and a rename that fails puts back every
// rename made before it, in reverse, so every file is as it was.
#include "io/stage/site_undo.hpp"
#include "io/stage/staged_site.hpp"
#include "os/path_rules.hpp"
#include "transaction_fixture.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One file of the run: its target, the tier it is staged in (-1 for the
// run's ordinary files, -2 for its durable ones, else the site's), and what
// was there before the run (none: nothing).
struct TableFile {
    std::string target;
    int siteTier;
    const char* before;
};

// In the order they are staged, so the temporary of file n is
// ".stelvix-<n + 1>.tmp" or ".stelvix-site-<n + 1>.tmp".
const TableFile tableFiles[] = {
    {"players.idx", -2, "old index"}, {"ranking.txt", -1, "old report"},
    {"page.html", -1, nullptr},       {"site/turn-1.html", 2, "old turn 1"},
    {"site/turn-2.html", 1, nullptr}, {"site/empire-1.html", 0, "old empire"},
    {"site/turns.html", 3, nullptr},  {"site/index.html", 4, "old front"},
    {"site/report.txt", 0, nullptr},
};
constexpr int tableCount = sizeof tableFiles / sizeof tableFiles[0];

// The renames in the order of their links: the run's ordinary files, the
// site's tiers, each in the order begun, the durable files last.
const std::vector<int> renameOrder = {1, 2, 5, 8, 4, 3, 6, 7, 0};

std::string fresh(int number) {
    return "new " + std::string(tableFiles[number].target);
}

class StagedTable : public StagedFiles {
protected:
    void layOut() {
        std::filesystem::remove_all(folder.path("site"));
        for (const std::string& name : folder.names()) {
            std::filesystem::remove_all(folder.path(name));
        }
        std::filesystem::create_directory(folder.path("site"));
        for (const TableFile& file : tableFiles) {
            if (file.before != nullptr) {
                folder.write(file.target, file.before);
            }
        }
    }
    // Stages every file of the table; their temporaries are numbered.
    void stageAll() {
        std::vector<unsigned long long> numbers;
        for (int i = 0; i < tableCount; ++i) {
            numbers.push_back(static_cast<unsigned long long>(i + 1));
        }
        fixRandomValues(numbers);
        startTransaction(transaction, false);
        ASSERT_TRUE(beginSiteWithUndoSet(transaction.site, textFrom(folder.path("site")), true, nullptr, 0));
        for (int i = 0; i < tableCount; ++i) {
            const TableFile& file = tableFiles[i];
            if (file.siteTier < 0) {
                ASSERT_TRUE(stage(folder.path(file.target), fresh(i), file.siteTier == -2));
                continue;
            }
            writeLiteral(beginSiteFile(transaction.site, file.target.substr(5).c_str(), file.siteTier),
                         fresh(i).c_str());
            ASSERT_TRUE(finishSiteFile(transaction.site));
        }
    }
    // The file a rename moved, by either of its names.
    int fileRenamed(const std::string& path) const {
        for (int i = 0; i < tableCount; ++i) {
            bool site = tableFiles[i].siteTier >= 0;
            char digits[17];
            std::snprintf(digits, sizeof digits, "%016x", i + 1);
            std::string temporary = std::string(site ? "site/.stelvix-site-" : ".stelvix-") + digits + ".tmp";
            if (path == folder.path(temporary) || path == folder.path(tableFiles[i].target)) {
                return i;
            }
        }
        return -1;
    }
    std::vector<int> renamesLogged() const {
        std::vector<int> renamed;
        for (const OperationRecord& op : operationLog()) {
            if (op.kind == Operation::rename) {
                renamed.push_back(fileRenamed(op.path));
            }
        }
        return renamed;
    }
    // The folder holds the files as they were before the run, but those
    // given as new, and no temporary (beside the run's files, where asked).
    void expectFiles(const std::vector<int>& renamedNew, bool besideRunFiles = true) {
        for (int i = 0; i < tableCount; ++i) {
            SCOPED_TRACE(tableFiles[i].target);
            bool isNew = std::find(renamedNew.begin(), renamedNew.end(), i) != renamedNew.end();
            const char* before = tableFiles[i].before;
            ASSERT_EQ(folder.exists(tableFiles[i].target), isNew || before != nullptr);
            if (isNew || before != nullptr) {
                EXPECT_EQ(folder.read(tableFiles[i].target), isNew ? fresh(i) : before);
            }
        }
        for (const std::string& name : folder.names()) {
            EXPECT_TRUE(!besideRunFiles || name.rfind(".stelvix-", 0) == std::string::npos)
                << "left beside the run's files: " << name;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder.path("site"))) {
            std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind(".stelvix-", 0), std::string::npos) << "left in the site: " << name;
        }
    }
};

TEST_F(StagedTable, RenamesTierByTierInTheOrderOfTheLinks) {
    layOut();
    stageAll();
    countOperations(0, Operation::rename);
    EXPECT_EQ(commitStagedFiles(transaction), -1);
    stopCounting();
    EXPECT_EQ(renamesLogged(), renameOrder);
    std::vector<int> all;
    for (int i = 0; i < tableCount; ++i) {
        all.push_back(i);
    }
    expectFiles(all);
}

// Each rename of the commit made to fail in turn: the commit names that
// file, its failure on it, and every rename before it is put back in
// reverse (where the system swaps files; elsewhere those stay new).
TEST_F(StagedTable, EachRenameThatFailsPutsBackEveryOneBeforeIt) {
    for (std::size_t failing = 1; failing <= renameOrder.size(); ++failing) {
        SCOPED_TRACE("rename " + std::to_string(failing));
        layOut();
        stageAll();
        countOperations(static_cast<int>(failing), Operation::rename);
        int failed = commitStagedFiles(transaction);
        stopCounting();
        int expected = renameOrder[failing - 1];
        EXPECT_EQ(failed, expected);
        EXPECT_EQ(stagedFile(transaction, failed).failure, EIO);
        EXPECT_EQ(str(stagedFilePath(transaction, failed)), folder.path(tableFiles[expected].target));
        std::vector<int> made(renameOrder.begin(), renameOrder.begin() + static_cast<long>(failing) - 1);
        std::vector<int> logged = renamesLogged();
        std::vector<int> undone(logged.begin() + static_cast<long>(failing), logged.end());
        if (!renamesSwap) {
            EXPECT_TRUE(undone.empty());
            expectFiles(made);
            continue;
        }
        EXPECT_EQ(undone, std::vector<int>(made.rbegin(), made.rend()));
        expectFiles({});
    }
}

// A signal's clean-up removes every temporary of the table, the site's
// with the run's own, and touches nothing else.
TEST_F(StagedTable, TheSignalsCleanUpRemovesEveryTemporary) {
    layOut();
    stageAll();
    removeTemporariesNow();
#ifdef _WIN32
    // Windows removes an open file (the run's temporaries, held open for
    // their locks) once it is closed, as the end of the process does.
    expectFiles({}, false);
#else
    expectFiles({});
#endif
}

} // namespace
