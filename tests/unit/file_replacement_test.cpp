// The replacement of a file that must never be left half-written.
#include "platform/file_replacement.hpp"

#include "harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class Replacement : public ::testing::Test {
protected:
    // An I/O failure still pending from earlier code would otherwise be taken for one of this
    // test's own.
    void SetUp() override {
        takeIoFailure();
    }
    void TearDown() override {
        // Repeated here so that a test that ends early cannot leave counting, and with it a
        // planned failure, switched on for the next one.
        stopCounting();
        takeIoFailure();
    }
    // Runs the whole sequence of begin, write and finish. The first two steps are not checked
    // here, so a failure in either must show in the result of finishReplacement. The pending
    // failure is taken afterwards, which lets a test call this again after a failed round.
    bool replaceWith(const std::string& path, const std::string& content) {
        beginReplacement(replacement, textFrom(path));
        writeBytes(replacement.file, content.data(), static_cast<int>(content.size()));
        bool done = finishReplacement(replacement);
        takeIoFailure();
        return done;
    }
    FakeSystem fake;
    ScratchFolder folder;
    FileReplacement replacement;
};

TEST_F(Replacement, ReplacesAFileWholeAndLeavesNoTemporaryFile) {
    folder.write("index", "old");
    EXPECT_TRUE(replaceWith(folder.path("index"), "new"));
    EXPECT_EQ(folder.read("index"), "new");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"index"});
}

TEST_F(Replacement, KeepsPermissionBitsAndSymbolicLinks) {
    folder.write("target", "old");
    ::chmod(folder.path("target").c_str(), 0640);
    // The link holds a relative name, which resolves against the link's own folder and not the
    // current one.
    ASSERT_EQ(::symlink("target", folder.path("link").c_str()), 0);
    EXPECT_TRUE(replaceWith(folder.path("link"), "new"));
    struct stat status;
    // lstat looks at the link itself, which must still be a link and not a regular file put in its
    // place; stat below then checks the file behind it.
    ASSERT_EQ(::lstat(folder.path("link").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::stat(folder.path("target").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.read("target"), "new");
}

// Devices of our own, so the machine's /dev is never written.
TEST_F(Replacement, WritesADeviceInPlace) {
    // On Linux, device 1,3 discards what is written and device 1,7 refuses every write for lack of
    // space. The second therefore shows that a failed write in place is reported, and the list of
    // names that no temporary file stays behind.
    if (!folder.makeDevice("null", 1, 3) || !folder.makeDevice("full", 1, 7)) {
        GTEST_SKIP() << "device nodes can be made only as root";
    }
    EXPECT_TRUE(replaceWith(folder.path("null"), "anything"));
    EXPECT_FALSE(replaceWith(folder.path("full"), std::string(100, 'x')));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"full", "null"}));
}

TEST_F(Replacement, AFailureAtAnyStepLeavesTheOldFile) {
    const Operation steps[] = {Operation::open, Operation::write, Operation::sync,
                               Operation::close, Operation::rename};
    for (Operation step : steps) {
        folder.write("index", "old");
        // Makes the first operation of this kind fail, while the other kinds go on working, so
        // each round breaks the replacement at a different step.
        countOperations(1, step);
        EXPECT_FALSE(replaceWith(folder.path("index"), std::string(10000, 'n')));
        stopCounting();
        EXPECT_EQ(folder.read("index"), "old") << static_cast<int>(step);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"index"}) << static_cast<int>(step);
    }
}

// The rename is made durable by syncing the folder that holds it.
TEST_F(Replacement, SyncsTheFolderAfterTheRename) {
    folder.write("index", "old");
    // With 0 no operation fails; they are only recorded for operationLog.
    countAllOperations(0);
    EXPECT_TRUE(replaceWith(folder.path("index"), "new"));
    stopCounting();
    std::vector<OperationRecord> log = operationLog();
    // The size of the log stands for "no rename found", which the ASSERT_LT below turns into a
    // failure before the index is used.
    std::size_t rename = log.size();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].kind == Operation::rename) {
            rename = i;
        }
    }
    ASSERT_LT(rename, log.size());
    bool folderSynced = false;
    // The search starts behind the rename, because a folder sync made before it would not cover
    // the new name.
    for (std::size_t i = rename + 1; i < log.size(); ++i) {
        folderSynced = folderSynced || (log[i].kind == Operation::sync && log[i].path == folder.root + "/");
    }
    EXPECT_TRUE(folderSynced);
}

// A temporary file left by a killed run with our process number is no
// obstacle: it is removed and the replacement goes ahead.
TEST_F(Replacement, RemovesAStaleTemporaryFile) {
    folder.write("index", "old");
    std::string stale = "index.tmp" + std::to_string(::getpid());
    folder.write(stale, "left by a killed run");
    EXPECT_TRUE(replaceWith(folder.path("index"), "new"));
    EXPECT_EQ(folder.read("index"), "new");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"index"});
}

} // namespace
