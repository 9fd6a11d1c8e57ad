// The transaction on POSIX systems: permission bits, symbolic links and
// the process numbers of dead runs.
#include "transaction_fixture.hpp"

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TEST_F(Transaction, KeepsPermissionBitsAndSymbolicLinks) {
    folder.write("target", "old");
    ::chmod(folder.path("target").c_str(), 0640);
    ASSERT_EQ(::symlink("target", folder.path("link").c_str()), 0);
    EXPECT_TRUE(replaceWith(folder.path("link"), "new"));
    struct stat status;
    ASSERT_EQ(::lstat(folder.path("link").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::stat(folder.path("target").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.read("target"), "new");
}

// What a killed run left is removed by the next run: temporaries that no
// run holds a lock on, never one a live run holds, nor a name with more
// around the pattern, nor another user's.
TEST_F(Transaction, RemovesTheTemporariesOfDeadRuns) {
    std::string dead = ".stelvix-00000000000000aa.tmp";
    std::string live = ".stelvix-00000000000000bb.tmp";
    folder.write(dead, "left by a killed run");
    folder.write(live, "being written by another run");
    std::vector<std::string> others = {".stelvix-notes.tmp", "x.stelvix-00000000000000cc.tmp",
                                       ".stelvix-00000000000000cc.tmp~", ".stelvix-00000000000000CC.tmp"};
    for (const std::string& name : others) {
        folder.write(name, "not ours");
    }
    bool asRoot = ::geteuid() == 0;
    std::string foreign = ".stelvix-00000000000000dd.tmp";
    if (asRoot) {
        folder.write(foreign, "another user's");
        ASSERT_EQ(::chown(folder.path(foreign).c_str(), 65534, 65534), 0);
    }
    int holder = lockedOpen(folder.path(live));
    ASSERT_GE(holder, 0);
    EXPECT_TRUE(replaceWith(folder.path("index"), "new"));
    releaseLockedOpen(holder);
    std::vector<std::string> expected = others;
    expected.push_back(live);
    expected.push_back("index");
    if (asRoot) {
        expected.push_back(foreign);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
}

// The shared-folder rule for links holds only where every user may write
// and the sticky bit is set, as Linux's protected_symlinks has it: there
// another user's link is refused. Nothing is written in a folder every
// user may write without the sticky bit; in a folder with the sticky bit
// another user's file is not replaced; in any other folder another user's
// link to that user's own file is followed and the file replaced.
TEST_F(Transaction, OnlyAStickyWorldWritableFolderIsShared) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a link to another user";
    }
    struct Case {
        const char* name;
        mode_t mode;
        int failure; // 0: the file behind the link is replaced
    };
    const Case cases[] = {{"1777", 01777, foreignLinkFailure},
                          {"0777", 0777, openFolderFailure},
                          {"1755", 01755, foreignFileFailure},
                          {"0755", 0755, 0}};
    // Not the overflow user (65534), whom no owner equals.
    constexpr uid_t otherUser = 4242;
    for (const Case& c : cases) {
        std::string name = std::string("mode-") + c.name;
        SCOPED_TRACE(name);
        ASSERT_EQ(::mkdir(folder.path(name).c_str(), 0700), 0);
        folder.write(name + "/target", "old");
        ASSERT_EQ(::chown(folder.path(name + "/target").c_str(), otherUser, otherUser), 0);
        ASSERT_EQ(::symlink("target", folder.path(name + "/link").c_str()), 0);
        ASSERT_EQ(::lchown(folder.path(name + "/link").c_str(), otherUser, otherUser), 0);
        ASSERT_EQ(::chmod(folder.path(name).c_str(), c.mode), 0);
        int number = beginRunFile(textFrom(folder.path(name + "/link")), true);
        finishRunFile(number);
        int failed = takeIoFailure() != 0 ? number : commitRunFiles();
        EXPECT_EQ(failed < 0 ? 0 : runFile(number).failureCode, c.failure);
        abandonRunFiles();
        takeIoFailure();
        EXPECT_EQ(folder.read(name + "/target"), c.failure == 0 ? "" : "old");
        struct stat status;
        ASSERT_EQ(::lstat(folder.path(name + "/link").c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode));
    }
}

} // namespace
