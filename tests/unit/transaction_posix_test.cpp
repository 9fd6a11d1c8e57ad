// The transaction on POSIX systems: permission bits, symbolic links and
// the process numbers of dead runs.
#include "transaction_fixture.hpp"

#include "io/file/text_reading.hpp"
#include "io/stage/site_undo.hpp"
#include "io/stage/staged_site.hpp"
#include "os/system.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TEST_F(StagedFiles, KeepsPermissionBitsAndSymbolicLinks) {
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
TEST_F(StagedFiles, RemovesTheTemporariesOfDeadRuns) {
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
TEST_F(StagedFiles, OnlyAStickyWorldWritableFolderIsShared) {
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
        int number = beginStagedFile(transaction, textFrom(folder.path(name + "/link")), true);
        finishStagedFile(transaction, number);
        int failed = stagedFile(transaction, number).failure != 0 ? number : commitStagedFiles(transaction);
        EXPECT_EQ(failed < 0 ? 0 : stagedFile(transaction, number).failure, c.failure);
        abandonStagedFiles();
        EXPECT_EQ(folder.read(name + "/target"), c.failure == 0 ? "" : "old");
        struct stat status;
        ASSERT_EQ(::lstat(folder.path(name + "/link").c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode));
    }
}

// What another process does between two calls of the run, for the race
// tests: the paths it works on.
std::string raceTarget;
std::string raceSecret;

// The FIFO the run saw becomes a link to the secret...
void swapForLink() {
    ::unlink(raceTarget.c_str());
    ASSERT_EQ(::symlink(raceSecret.c_str(), raceTarget.c_str()), 0);
}
// ... or a second name of it.
void swapForHardLink() {
    ::unlink(raceTarget.c_str());
    ASSERT_EQ(::link(raceSecret.c_str(), raceTarget.c_str()), 0);
}
// A file appears where the run saw none.
void plantFile() {
    int fd = ::open(raceTarget.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "theirs", 6), 6);
    ::close(fd);
}

// A FIFO at an output path, swapped between the look and the open for a
// link to another file or a second name of it: the run opens neither, and
// the other file keeps its bytes. A check run never opens the FIFO.
TEST_F(StagedFiles, ADeviceSwappedBeforeItsOpenIsNeverWritten) {
    struct Case {
        const char* name;
        void (*swap)();
        int failure;
    };
    const Case cases[] = {{"link", swapForLink, ELOOP}, {"second name", swapForHardLink, changedFileFailure}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("secret", "secret");
        raceTarget = folder.path("out.ans");
        raceSecret = folder.path("secret");
        ::unlink(raceTarget.c_str());
        ASSERT_EQ(::mkfifo(raceTarget.c_str(), 0600), 0);
        beforeOperation(Operation::open, "out.ans", c.swap);
        int number = beginStagedFile(transaction, textFrom(raceTarget), false);
        EXPECT_EQ(stagedFile(transaction, number).failure, c.failure);
        abandonStagedFiles();
        EXPECT_EQ(folder.read("secret"), "secret");
    }
    ::unlink(raceTarget.c_str());
    ASSERT_EQ(::mkfifo(raceTarget.c_str(), 0600), 0);
    transaction.checking = true;
    countOperations(0, Operation::open);
    int number = beginStagedFile(transaction, textFrom(raceTarget), false);
    writeBytes(stagedFile(transaction, number), "tables", 6);
    EXPECT_TRUE(finishStagedFile(transaction, number));
    EXPECT_EQ(checkStagedFiles(transaction), -1);
    stopCounting();
    transaction.checking = false;
    for (const OperationRecord& op : operationLog()) {
        EXPECT_FALSE(op.path == raceTarget) << "a check run opened the FIFO";
    }
}

// A folder on the way swapped for another one, its listing the secret.
void swapFolder() {
    ASSERT_EQ(::rename(raceTarget.c_str(), (raceTarget + ".old").c_str()), 0);
    ASSERT_EQ(::rename(raceSecret.c_str(), raceTarget.c_str()), 0);
}

// A folder on an input's way swapped between the walk's look at it and its
// opening. (The input itself is looked at by its opening, its status its
// handle's, so nothing can come between the two.)
TEST_F(StagedFiles, AnInputSwappedBeforeItsOpenIsNeverRead) {
    struct Case {
        const char* name;
        const char* path;    // the input, as the run names it
        const char* hook;    // the open the swap comes before
        const char* swapped; // the file or folder swapped
        const char* secret;  // what takes its place
        void (*swap)();
    };
    const Case cases[] = {{"folder", "games/listing", "games/", "games", "hidden", swapFolder}};
    ASSERT_EQ(::mkdir(folder.path("games").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.path("hidden").c_str(), 0700), 0);
    folder.write("hidden/listing", "secret\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("secret", "secret\r\n");
        folder.write(c.path, "listing\r\n");
        raceTarget = folder.path(c.swapped);
        raceSecret = folder.path(c.secret);
        beforeOperation(Operation::open, c.hook, c.swap);
        TextFile file;
        resetTextFile(file);
        openForReading(file, textFrom(folder.path(c.path)));
        EXPECT_EQ(file.failure, changedFileFailure);
        EXPECT_EQ(file.mode, FileMode::closed);
    }
}

// A path the run takes is at most a text long as it resolves through its
// links too: one that resolves past it, or a link whose target is longer
// than any path, is "File name too long", never a path cut short.
TEST_F(StagedFiles, APathThatResolvesPastTheLimitNamesNoFile) {
    // Folders under the scratch folder whose file "f" has a path of the
    // length asked.
    auto deepFile = [&](const std::string& top, std::size_t length) {
        std::size_t rest = length - folder.root.size() - top.size() - 4; // "/" top "/" ... "/f"
        std::string path = top + "/" + std::string(rest, 'd');
        EXPECT_EQ(::mkdir(folder.path(top).c_str(), 0755), 0);
        EXPECT_EQ(::mkdir(folder.path(path).c_str(), 0755), 0);
        folder.write(path + "/f", "deep\r\n");
        EXPECT_EQ(folder.path(path + "/f").size(), length);
        return path + "/f";
    };
    std::string whole = deepFile("w", maxPath);
    std::string over = deepFile("o", maxPath + 1);
    folder.write("f", "near\r\n");
    std::string dots;
    for (int i = 0; i < 140; ++i) {
        dots += "./";
    }
    ASSERT_EQ(::symlink(whole.c_str(), folder.path("whole").c_str()), 0);
    ASSERT_EQ(::symlink(over.c_str(), folder.path("over").c_str()), 0);
    ASSERT_EQ(::symlink((dots + "f").c_str(), folder.path("dots").c_str()), 0);
    const struct {
        const char* link;
        const char* line; // what it reads, or nullptr for none
    } cases[] = {{"whole", "deep"}, {"over", nullptr}, {"dots", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        TextFile file;
        resetTextFile(file);
        openForReading(file, textFrom(folder.path(c.link)));
        EXPECT_EQ(file.failure, c.line != nullptr ? 0 : ENAMETOOLONG);
        Text line;
        EXPECT_EQ(readLine(file, line), c.line != nullptr);
        EXPECT_EQ(str(line), c.line != nullptr ? c.line : "");
        if (file.mode != FileMode::closed) {
            closeTextFile(file);
        }
    }
}

// A file that appears at an absent target between the checks and the
// renames: that rename fails, the renames before it are undone, and no
// file has changed; the one that appeared keeps its bytes.
TEST_F(StagedFiles, AFileThatAppearsAtTheCommitUndoesIt) {
    folder.write("report", "old report");
    fixRandomValues({1, 2});
    ASSERT_TRUE(stage(folder.path("index"), "new index", true)); // .stelvix-...1.tmp
    ASSERT_TRUE(stage(folder.path("report"), "new report"));     // .stelvix-...2.tmp
    raceTarget = folder.path("index");
    beforeOperation(Operation::rename, ".stelvix-0000000000000001.tmp", plantFile);
    EXPECT_EQ(commitStagedFiles(transaction), 0);
    EXPECT_EQ(stagedFile(transaction, 0).failure, EEXIST);
    EXPECT_EQ(folder.read("report"), "old report");
    EXPECT_EQ(folder.read("index"), "theirs");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"index", "report"}));
}

// The scan of a system that does not tell an entry's kind: each entry's
// status tells it instead.
const char* (*scanAsTheSystemDoes)(int, EntryKind*) = nullptr;
const char* scanOfUnknownKinds(int fd, EntryKind* kind) {
    const char* name = scanAsTheSystemDoes(fd, kind);
    *kind = EntryKind::unknown;
    return name;
}

// The site's folder is scanned once as it opens: the pages of turns are
// its regular files of the name (not a link, a folder or a pipe of that
// name, nor another name), and those staged are added; under the site's
// lock, the user's site temporaries and kept files of no set go in the same
// scan. Where the scan tells no kinds the entries' status does.
TEST_F(StagedFiles, ScansTheSiteOnceForItsPagesAndItsLeftovers) {
    scanAsTheSystemDoes = systemCalls.nextFolderEntry;
    for (bool kindsTold : {true, false}) {
        SCOPED_TRACE(kindsTold ? "kinds told" : "kinds unknown");
        std::filesystem::remove_all(folder.path("site"));
        std::filesystem::create_directory(folder.path("site"));
        for (const char* page :
             {"site/turn-1.html", "site/turn-12.html", "site/turn-04.html", "site/turn-5.htm",
              "site/.stelvix-site-00000000000000aa.tmp", "site/.stelvix-kept-a-3"}) {
            folder.write(page, "old");
        }
        ASSERT_EQ(::symlink("turn-1.html", folder.path("site/turn-2.html").c_str()), 0);
        std::filesystem::create_directory(folder.path("site/turn-3.html"));
        ASSERT_EQ(::mkfifo(folder.path("site/turn-4.html").c_str(), 0600), 0);
        systemCalls.nextFolderEntry = kindsTold ? scanAsTheSystemDoes : scanOfUnknownKinds;
        startTransaction(transaction, false);
        int turns[8];
        SiteTurnPages pages{turns, 8, 0};
        ASSERT_TRUE(
            beginSiteWithUndoSet(transaction.site, textFrom(folder.path("site")), true, nullptr, 0, &pages));
        systemCalls.nextFolderEntry = scanAsTheSystemDoes;
        EXPECT_FALSE(folder.exists("site/.stelvix-site-00000000000000aa.tmp"));
        EXPECT_FALSE(folder.exists("site/.stelvix-kept-a-3"));
        EXPECT_EQ(std::vector<int>(turns, turns + pages.count), (std::vector<int>{1, 12}));
        writeLiteral(beginSiteFile(transaction.site, "turn-7.html", 0), "new");
        ASSERT_TRUE(finishSiteFile(transaction.site));
        ASSERT_EQ(siteTurnPages(transaction.site, pages), 3);
        EXPECT_EQ(std::vector<int>(turns, turns + 3), (std::vector<int>{1, 7, 12}));
        abandonStagedFiles();
    }
}

// More pages than the list holds, in the folder or staged, make it -1.
TEST_F(StagedFiles, CountsNoMorePagesOfTurnsThanTheListHolds) {
    std::filesystem::create_directory(folder.path("site"));
    folder.write("site/turn-1.html", "old");
    folder.write("site/turn-2.html", "old");
    int turns[2];
    SiteTurnPages pages{turns, 2, 0};
    ASSERT_TRUE(
        beginSiteWithUndoSet(transaction.site, textFrom(folder.path("site")), true, nullptr, 0, &pages));
    EXPECT_EQ(pages.count, 2);
    writeLiteral(beginSiteFile(transaction.site, "turn-2.html", 0), "new");
    ASSERT_TRUE(finishSiteFile(transaction.site));
    EXPECT_EQ(siteTurnPages(transaction.site, pages), 2);
    writeLiteral(beginSiteFile(transaction.site, "turn-3.html", 0), "new");
    ASSERT_TRUE(finishSiteFile(transaction.site));
    EXPECT_EQ(siteTurnPages(transaction.site, pages), -1);
}

// Once this run's set is in place the set before goes: its kept files as
// the folder's scan found them, and, where the folder holds a name of that
// set that no commit gives, whatever of it another scan finds.
TEST_F(StagedFiles, RemovesTheSetBeforeOnceThisRunsIsInPlace) {
    for (bool oddName : {false, true}) {
        SCOPED_TRACE(oddName ? "with a name no commit gives" : "the set as a commit leaves it");
        std::filesystem::remove_all(folder.path("site"));
        std::filesystem::create_directory(folder.path("site"));
        folder.write("site/.stelvix-undo", "Stelvix site undo 1\nindex 0000000000000000\nkept a\n");
        folder.write("site/turn-1.html", "old 1");
        std::vector<std::string> before = {"site/.stelvix-kept-a-3", "site/.stelvix-kept-a-12"};
        if (oddName) {
            before.emplace_back("site/.stelvix-kept-a-012");
        }
        for (const std::string& kept : before) {
            folder.write(kept, "kept before");
        }
        startTransaction(transaction, false);
        ASSERT_TRUE(beginSiteWithUndoSet(transaction.site, textFrom(folder.path("site")), true, nullptr, 0));
        writeLiteral(beginSiteFile(transaction.site, "turn-1.html", 0), "new 1");
        ASSERT_TRUE(finishSiteFile(transaction.site));
        ASSERT_TRUE(stageSiteUndoSet(transaction.site, 0));
        ASSERT_LT(commitStagedFiles(transaction), 0);
        EXPECT_EQ(folder.read("site/turn-1.html"), "new 1");
        for (const std::string& kept : before) {
            EXPECT_FALSE(folder.exists(kept)) << kept;
        }
        std::vector<std::string> keptNow;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path("site"))) {
            std::string name = entry.path().filename().string();
            if (name.rfind(".stelvix-kept-", 0) == 0) {
                keptNow.push_back(folder.read("site/" + name));
            }
        }
        EXPECT_EQ(keptNow, (std::vector<std::string>{"old 1"}));
    }
}

} // namespace
