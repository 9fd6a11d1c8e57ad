// The Win32 system layer through the seam: the POSIX behaviour the rest of
// the program relies on, from Windows calls.
#include "os/process.hpp"
#include "os/system.hpp"

#include "transaction_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Gathers the names in the order the system yields them, until a null marks the end. The check on
// the open is EXPECT_GE because ASSERT_GE returns without a value, which a function returning a
// vector can't do.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    int fd = systemCalls.open(folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
    EXPECT_GE(fd, 0);
    const char* name;
    EntryKind kind;
    while ((name = systemCalls.nextFolderEntry(fd, &kind)) != nullptr) {
        names.push_back(name);
    }
    systemCalls.close(fd);
    return names;
}

TEST(WindowsSystem, ListsAFolderOneNameAtATime) {
    ScratchFolder folder;
    for (const char* name : {"first.txt", "a-rather-long-name-of-a-file-in-the-folder.lst", "z"}) {
        folder.write(name, "x");
    }
    std::vector<std::string> names = folderNames(folder.root);
    // The test relies on no listing order, so the names are sorted before they are compared. "."
    // and ".." are expected too, as a POSIX folder scan gives them.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a-rather-long-name-of-a-file-in-the-folder.lst",
                                               "first.txt", "z"}));
}

// The scan tells a file from a folder, as the site's scan for its pages
// takes it.
TEST(WindowsSystem, TellsAFileFromAFolderAsItListsThem) {
    ScratchFolder folder;
    folder.write("turn-1.html", "x");
    // The folder also ends in .html, so the name alone can't settle the kind.
    std::filesystem::create_directory(folder.path("turn-2.html"));
    int fd = systemCalls.open(folder.root.c_str(), O_RDONLY | O_DIRECTORY, 0);
    ASSERT_GE(fd, 0);
    std::vector<std::string> kinds;
    const char* name;
    EntryKind kind = EntryKind::unknown;
    while ((name = systemCalls.nextFolderEntry(fd, &kind)) != nullptr) {
        // Leaves out "." and ".."; neither entry made above starts with a dot.
        if (name[0] != '.') {
            kinds.push_back(std::string(name) + (kind == EntryKind::regular ? " regular"
                                                 : kind == EntryKind::other ? " other"
                                                                            : " unknown"));
        }
    }
    systemCalls.close(fd);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"turn-1.html regular", "turn-2.html other"}));
}

TEST(WindowsSystem, RenameReplacesAnExistingFile) {
    ScratchFolder folder;
    folder.write("new", "new bytes");
    folder.write("old", "old bytes");
    ASSERT_EQ(systemCalls.renameAt(currentFolderHandle, folder.path("new").c_str(), currentFolderHandle,
                                   folder.path("old").c_str(), RenameMode::replace),
              0);
    EXPECT_EQ(folder.read("old"), "new bytes");
    // The source name is gone as well: a copy that left "new" behind would fail here.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old"});
}

TEST(WindowsSystem, OneFileHasOneIdentityWhateverItsPathLooksLike) {
    ScratchFolder folder;
    folder.write("Index.idx", "x");
    folder.write("other.idx", "x");
    FileStatus a{}, b{}, c{};
    ASSERT_EQ(systemCalls.pathStatus(folder.path("Index.idx").c_str(), &a), 0);
    // The same file by another spelling: a backslash and capitals, which match because Windows
    // folders ignore case by default.
    std::string folded = folder.root + "\\INDEX.IDX";
    ASSERT_EQ(systemCalls.pathStatus(folded.c_str(), &b), 0);
    ASSERT_EQ(systemCalls.pathStatus(folder.path("other.idx").c_str(), &c), 0);
    EXPECT_EQ(a.kind, FileKind::regular);
    // Device and inode are compared as a pair, since a file number is unique only within its
    // volume.
    EXPECT_TRUE(a.device == b.device && a.inode == b.inode);
    // Guards against an identity that is the same for every file, which would pass the check
    // above.
    EXPECT_FALSE(a.device == c.device && a.inode == c.inode);
    FileStatus nul{};
    ASSERT_EQ(systemCalls.pathStatus("NUL", &nul), 0);
    EXPECT_EQ(nul.kind, FileKind::device);
    FileStatus here{};
    ASSERT_EQ(systemCalls.pathStatus(folder.root.c_str(), &here), 0);
    EXPECT_EQ(here.kind, FileKind::folder);
}

TEST(WindowsSystem, ASecondLockOnTheFileIsRefusedUntilTheFirstIsClosed) {
    ScratchFolder folder;
    std::string path = folder.path("players.idx.lock");
    int first = systemCalls.open(path.c_str(), O_RDWR | O_CREAT, 0666);
    // Both handles are open before either locks, so the refusal must come from lockFile and not
    // from open. The lock belongs to the handle: the same process is refused through its second
    // one.
    int second = systemCalls.open(path.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(systemCalls.lockFile(first), 0);
    EXPECT_EQ(systemCalls.lockFile(second), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    // Closing is the only release here. The refused handle stays usable and takes the lock on its
    // next try.
    systemCalls.close(first);
    EXPECT_EQ(systemCalls.lockFile(second), 0);
    systemCalls.close(second);
}

TEST(WindowsSystem, ErrorsCarryTheWindowsText) {
    ScratchFolder folder;
    EXPECT_LT(systemCalls.open(folder.path("missing").c_str(), O_RDONLY, 0), 0);
    EXPECT_EQ(errno, ENOENT);
    // Both missing cases give ENOENT, yet the text differs: false for a missing file, true for a
    // missing folder on the way. The number alone can't tell them apart, so the text is checked
    // before another call fails.
    EXPECT_EQ(errorText(ENOENT), missingFileText(false));
    EXPECT_LT(systemCalls.open(folder.path("none/missing").c_str(), O_RDONLY, 0), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(errorText(ENOENT), missingFileText(true));
    // Without O_DIRECTORY a folder is refused even for reading, where POSIX systems commonly allow
    // it.
    EXPECT_LT(systemCalls.open(folder.root.c_str(), O_RDONLY, 0), 0);
    EXPECT_EQ(errno, EISDIR);
    int fd = systemCalls.open(folder.path("made").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    // Closed first, so the next open fails because the file exists, not because a handle is still
    // held.
    systemCalls.close(fd);
    EXPECT_LT(systemCalls.open(folder.path("made").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666), 0);
    EXPECT_EQ(errno, EEXIST);
}

// NUL is a device: written in place, with no temporary beside it.
TEST_F(StagedFiles, WritesTheNulDeviceInPlace) {
    std::filesystem::path start = std::filesystem::current_path();
    // A bare name resolves against the current folder, so a stray file or temporary would land in
    // the scratch folder, where names() would show it.
    std::filesystem::current_path(folder.root);
    EXPECT_TRUE(replaceWith("NUL", "anything"));
    EXPECT_TRUE(replaceWith("nul", "anything"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
    // The current folder belongs to the whole process, and Windows won't remove a folder while it
    // is current. The EXPECT checks above don't return early, so a failed one still reaches this
    // line.
    std::filesystem::current_path(start);
}

} // namespace
