// The run's files as one transaction: temporaries beside their targets,
// renamed into place only at the commit.
#include "io/stage/site_undo.hpp"
#include "io/stage/staged_site.hpp"
#include "os/path_rules.hpp"
#include "os/process.hpp"
#include "transaction_fixture.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST_F(StagedFiles, ReplacesFilesOnlyAtTheCommit) {
    folder.write("index", "old index");
    folder.write("report", "old report");
    ASSERT_TRUE(stage(folder.path("index"), "new index", true));
    ASSERT_TRUE(stage(folder.path("report"), "new report"));
    EXPECT_EQ(folder.read("index"), "old index");
    EXPECT_EQ(folder.read("report"), "old report");
    EXPECT_EQ(folder.names().size(), 4u); // two temporaries beside the targets
    std::vector<std::string> temporaries;
    for (const std::string& name : folder.names()) {
        if (name.rfind(".stelvix-", 0) == 0) {
            temporaries.push_back(folder.path(name));
        }
    }
    countAllOperations(0);
    EXPECT_EQ(commitStagedFiles(transaction), -1);
    stopCounting();
    EXPECT_EQ(folder.read("index"), "new index");
    EXPECT_EQ(folder.read("report"), "new report");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"index", "report"}));
    // The report goes into place first, the index last: each rename is of
    // the temporary beside its target.
    std::vector<std::string> renamed;
    for (const OperationRecord& op : operationLog()) {
        if (op.kind == Operation::rename) {
            renamed.push_back(op.path);
        }
    }
    ASSERT_EQ(renamed.size(), 2u);
    ASSERT_EQ(temporaries.size(), 2u);
    EXPECT_NE(renamed[0], renamed[1]);
    EXPECT_EQ(std::set<std::string>(renamed.begin(), renamed.end()),
              std::set<std::string>(temporaries.begin(), temporaries.end()));
}

// Temporaries are named ".stelvix-" and 16 random hex digits, ".tmp",
// beside their target; they are made 0600 and given their bits after.
TEST_F(StagedFiles, NamesTemporariesRandomlyAndOpensThemPrivately) {
    countWritingOperations(0, Operation::open);
    ASSERT_TRUE(stage(folder.path("index"), "new", true));
    ASSERT_TRUE(stage(folder.path("report"), "new"));
    stopCounting();
    std::vector<std::string> temporaries;
    for (const std::string& name : folder.names()) {
        if (name.rfind(".stelvix-", 0) == 0) {
            temporaries.push_back(name);
            EXPECT_TRUE(std::regex_match(name, std::regex(R"(\.stelvix-[0-9a-f]{16}\.tmp)"))) << name;
        }
    }
    ASSERT_EQ(temporaries.size(), 2u);
    EXPECT_NE(temporaries[0], temporaries[1]);
    std::vector<OperationRecord> opened = operationLog();
    ASSERT_EQ(opened.size(), 2u);
    for (const OperationRecord& op : opened) {
        EXPECT_EQ(op.permissions, 0600u) << op.path;
    }
}

// A name another user holds costs nothing: another random name is tried.
TEST_F(StagedFiles, PassesOverATemporaryNameThatIsTaken) {
    std::string taken = ".stelvix-0000000000000001.tmp";
    folder.write(taken, "another run's");
    // The other run holds it, so it is no leftover.
    int holder = lockedOpen(folder.path(taken));
    fixRandomValues({1, 1, 2});
    EXPECT_TRUE(stage(folder.path("index"), "new", true));
    EXPECT_TRUE(folder.exists(".stelvix-0000000000000002.tmp"));
    EXPECT_EQ(commitStagedFiles(transaction), -1);
    EXPECT_EQ(folder.read("index"), "new");
    EXPECT_EQ(folder.read(taken), "another run's");
    releaseLockedOpen(holder);
}

// Each folder that holds a file of the run is synced once, however alike
// their names: "d" is not the folder of "dd/file", nor of "d/e/file",
// whichever comes first.
TEST_F(StagedFiles, SyncsEveryFolderOfTheRun) {
    struct Case {
        const char* name;
        std::vector<std::string> files; // in the order they are staged
        std::vector<std::string> synced;
    };
    const Case cases[] = {
        {"the shorter folder first", {"a/d/index", "a/dd/report", "a/d/other"}, {"a/d/", "a/dd/"}},
        {"the longer folder first", {"b/d/e/index", "b/d/report"}, {"b/d/e/", "b/d/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& file : c.files) {
            std::filesystem::create_directories(std::filesystem::path(folder.path(file)).parent_path());
        }
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            ASSERT_TRUE(stage(folder.path(c.files[i]), "new", i == 0));
        }
        countOperations(0, Operation::sync);
        EXPECT_EQ(commitStagedFiles(transaction), -1);
        stopCounting();
        std::vector<std::string> synced;
        for (const OperationRecord& op : operationLog()) {
            if (op.path.back() == '/') {
                synced.push_back(op.path);
            }
        }
        std::vector<std::string> expected;
        for (const std::string& path : c.synced) {
            expected.push_back(folder.path(path));
        }
        EXPECT_EQ(synced, expected);
    }
}

// A file past what the table holds fails as a file that cannot be opened,
// and the others are committed as they were.
TEST_F(StagedFiles, AFileMoreThanTheTableHoldsFails) {
    for (int i = 0; i < maxRunFiles; ++i) {
        ASSERT_TRUE(stage(folder.path("f" + std::to_string(i)), "new"));
    }
    int extra = beginStagedFile(transaction, textFrom(folder.path("extra")), false);
    EXPECT_EQ(stagedFile(transaction, extra).failure, EMFILE);
    EXPECT_FALSE(finishStagedFile(transaction, extra));
    EXPECT_EQ(commitStagedFiles(transaction), -1);
    EXPECT_EQ(folder.read("f0"), "new");
    EXPECT_FALSE(folder.exists("extra"));
}

// A check run writes and syncs every file, then removes them all.
TEST_F(StagedFiles, ACheckRunSyncsEveryFileAndChangesNone) {
    folder.write("report", "old report");
    transaction.checking = true;
    countOperations(0, Operation::sync);
    ASSERT_TRUE(stage(folder.path("report"), "new report"));
    ASSERT_TRUE(stage(folder.path("index"), "new index", true));
    stopCounting();
    transaction.checking = false;
    EXPECT_EQ(operationsCounted(), 2);
    EXPECT_EQ(checkStagedFiles(transaction), -1);
    EXPECT_EQ(folder.read("report"), "old report");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"report"});
}

TEST_F(StagedFiles, AbandonedFilesLeaveTheTargetsAndNoTemporary) {
    folder.write("index", "old");
    ASSERT_TRUE(stage(folder.path("index"), "new", true));
    ASSERT_TRUE(stage(folder.path("fresh"), "new"));
    abandonStagedFiles();
    EXPECT_EQ(folder.read("index"), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"index"});
}

// Devices of our own, so the machine's /dev is never written.
TEST_F(StagedFiles, WritesADeviceInPlace) {
    if (!folder.makeDevice("null", 1, 3) || !folder.makeDevice("full", 1, 7)) {
        GTEST_SKIP() << "device nodes can be made only as root";
    }
    EXPECT_TRUE(replaceWith(folder.path("null"), "anything"));
    EXPECT_FALSE(replaceWith(folder.path("full"), std::string(100, 'x')));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"full", "null"}));
}

TEST_F(StagedFiles, AFailureAtAnyStepLeavesTheOldFile) {
    const Operation steps[] = {Operation::open, Operation::write, Operation::sync, Operation::close,
                               Operation::rename};
    for (Operation step : steps) {
        folder.write("index", "old");
        countWritingOperations(1, step);
        EXPECT_FALSE(replaceWith(folder.path("index"), std::string(100000, 'n')));
        stopCounting();
        EXPECT_EQ(folder.read("index"), "old") << static_cast<int>(step);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"index"}) << static_cast<int>(step);
    }
}

// The rename is made durable by syncing the folder that holds it.
TEST_F(StagedFiles, SyncsTheFolderAfterTheRename) {
    folder.write("index", "old");
    countAllOperations(0);
    EXPECT_TRUE(replaceWith(folder.path("index"), "new"));
    stopCounting();
    std::vector<OperationRecord> log = operationLog();
    std::size_t rename = log.size();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].kind == Operation::rename) {
            rename = i;
        }
    }
    ASSERT_LT(rename, log.size());
    bool folderSynced = false;
    for (std::size_t i = rename + 1; i < log.size(); ++i) {
        folderSynced = folderSynced || (log[i].kind == Operation::sync && log[i].path == folder.root + "/");
    }
    EXPECT_TRUE(folderSynced);
}

// The files are in place by then: a folder that cannot be opened or synced
// never fails the commit; a real input/output error earns a warning.
TEST_F(StagedFiles, AFolderSyncFailureOnlyWarns) {
    folder.write("index", "old");
    ASSERT_TRUE(stage(folder.path("index"), "new", true));
    countOperations(1, Operation::sync); // the folder's sync
    EXPECT_EQ(commitStagedFiles(transaction), -1);
    stopCounting();
    EXPECT_EQ(folder.read("index"), "new");
    EXPECT_EQ(takeErrors(), "stelvix: warning: cannot sync the folder of " + folder.path("index") +
                                ": Input/output error" + errorLineEnd);
}

// The swap leaves the old file under the temporary's name until every file
// is in place; one that cannot be removed then is named with the reason,
// and the run still succeeds. A plain rename (Windows) leaves none.
TEST_F(StagedFiles, AnOldFileThatCannotBeRemovedIsNamed) {
    folder.write("index", "old index");
    folder.write("report", "old report");
    fixRandomValues({1, 2});
    ASSERT_TRUE(stage(folder.path("index"), "new index", true));
    ASSERT_TRUE(stage(folder.path("report"), "new report"));
    countWritingOperations(1, Operation::remove); // the index's; the report's goes still
    EXPECT_EQ(commitStagedFiles(transaction), -1);
    stopCounting();
    EXPECT_EQ(folder.read("index"), "new index");
    EXPECT_EQ(folder.read("report"), "new report");
    if (!renamesSwap) {
        EXPECT_EQ(takeErrors(), "");
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"index", "report"}));
        return;
    }
    std::string left = ".stelvix-0000000000000001.tmp";
    EXPECT_EQ(takeErrors(), "stelvix: warning: cannot remove the old " + folder.path("index") + ", left as " +
                                folder.path(left) + ": Input/output error" + errorLineEnd);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{left, "index", "report"}));
    EXPECT_EQ(folder.read(left), "old index");
}

// The site's temporaries, for an action between two calls of the run.
std::vector<std::string> siteTemporaries;

void blockSiteRemovals() {
    for (const std::string& path : siteTemporaries) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    }
}

// A site's old files are many: the first that cannot be removed is named,
// with how many more could not.
TEST_F(StagedFiles, OldSiteFilesThatCannotBeRemovedAreNamedInOneLine) {
    folder.write("turn-1.html", "old 1");
    folder.write("turn-2.html", "old 2");
    ASSERT_TRUE(beginSiteWithUndoSet(transaction.site, textFrom(folder.root), true, nullptr, 0));
    siteTemporaries.clear();
    for (const char* name : {"turn-1.html", "turn-2.html"}) {
        writeLiteral(beginSiteFile(transaction.site, name, 0), "new");
        ASSERT_TRUE(finishSiteFile(transaction.site));
        for (const std::string& entry : folder.names()) {
            std::string path = folder.path(entry);
            if (entry.rfind(".stelvix-site-", 0) == 0 &&
                std::find(siteTemporaries.begin(), siteTemporaries.end(), path) == siteTemporaries.end()) {
                siteTemporaries.push_back(path);
            }
        }
    }
    ASSERT_EQ(siteTemporaries.size(), 2u);
    beforeOperation(Operation::remove, ".tmp", blockSiteRemovals);
    EXPECT_EQ(commitStagedFiles(transaction), -1);
    EXPECT_EQ(folder.read("turn-1.html"), "new");
    EXPECT_EQ(folder.read("turn-2.html"), "new");
    if (!renamesSwap) {
        EXPECT_EQ(takeErrors(), "");
        return;
    }
    EXPECT_EQ(takeErrors(), "stelvix: warning: cannot remove the old " + folder.path("turn-1.html") +
                                ", left as " + siteTemporaries[0] +
                                " (and 1 more old file): " + std::strerror(EISDIR) + errorLineEnd);
}

// A configured name holds at most 255 bytes: a name of that length is
// taken from the folder the run starts in.
TEST_F(StagedFiles, TakesTargetNamesOfTheFullLength) {
    std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(folder.root);
    std::string name(255, 'n');
    folder.write(name, "old");
    EXPECT_TRUE(replaceWith(name, "new"));
    EXPECT_EQ(folder.read(name), "new");
    EXPECT_EQ(folder.names(), std::vector<std::string>{name});
    std::filesystem::current_path(start);
}

} // namespace
