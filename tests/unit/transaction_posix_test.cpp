// The transaction on POSIX systems: permission bits, symbolic links and
// the process numbers of dead runs.
#include "transaction_fixture.hpp"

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

// What a killed run left is removed by the next run: temporaries of
// processes that are gone, never those of a live process.
TEST_F(Transaction, RemovesTheTemporariesOfDeadRuns) {
    // No process has this number: it is past any system's pid_max. (A
    // forked child that exits would do too, but fork can hang under qemu.)
    constexpr long deadProcess = 999999999;
    ASSERT_NE(::kill(static_cast<pid_t>(deadProcess), 0), 0);
    std::string dead = ".stelvix-" + std::to_string(deadProcess) + "-0.tmp";
    std::string live = ".stelvix-" + std::to_string(::getppid()) + "-1.tmp";
    folder.write(dead, "left by a killed run");
    folder.write(live, "being written by another run");
    folder.write(".stelvix-notes.tmp", "not ours");
    EXPECT_TRUE(replaceWith(folder.path("index"), "new"));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{".stelvix-" + std::to_string(::getppid()) + "-1.tmp",
                                                        ".stelvix-notes.tmp", "index"}));
}

// The shared-folder rule for links holds only where every user may write
// and the sticky bit is set, as Linux's protected_symlinks has it: there
// another user's link is refused; in any other folder it is followed.
TEST_F(Transaction, OnlyAStickyWorldWritableFolderIsShared) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a link to another user";
    }
    struct Case {
        const char* name;
        mode_t mode;
        bool shared;
    };
    const Case cases[] = {
        {"1777", 01777, true}, {"0777", 0777, false}, {"1755", 01755, false}, {"0755", 0755, false}};
    constexpr uid_t otherUser = 65534;
    for (const Case& c : cases) {
        std::string name = std::string("mode-") + c.name;
        SCOPED_TRACE(name);
        ASSERT_EQ(::mkdir(folder.path(name).c_str(), 0700), 0);
        folder.write(name + "/target", "old");
        ASSERT_EQ(::symlink("target", folder.path(name + "/link").c_str()), 0);
        ASSERT_EQ(::lchown(folder.path(name + "/link").c_str(), otherUser, otherUser), 0);
        ASSERT_EQ(::chmod(folder.path(name).c_str(), c.mode), 0);
        EXPECT_EQ(replaceWith(folder.path(name + "/link"), "new"), !c.shared);
        EXPECT_EQ(folder.read(name + "/target"), c.shared ? "old" : "new");
        struct stat status;
        ASSERT_EQ(::lstat(folder.path(name + "/link").c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode));
    }
}

} // namespace
