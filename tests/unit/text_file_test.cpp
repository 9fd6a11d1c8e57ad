// Text files: line and number reading, and each file's own failure.
#include "io/file/text_file.hpp"
#include "io/file/text_reading.hpp"

#include "harness.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Runs the text reader and writer on real files in a scratch folder and checks both the data and
// the failure kept on each file. The reading tables go through readScript, which uses fileA alone;
// the failure tests use both files to show that trouble on one leaves the other working. Both are
// globals shared by the tests, so the fixture resets them before each of its tests and closes them
// afterwards. To make a system call fail, a test arms countOperations just before the call and
// disarms it with stopCounting.
TextFile fileA;
TextFile fileB;

// Reads the content with a script of operations: L reads a line (shown as
// the line, or "<none>" when there was none), V reads one as a view, N
// reads a number.
std::vector<std::string> readScript(const std::string& content, const std::string& script, bool& failed) {
    ScratchFolder folder;
    folder.write("f", content);
    openForReading(fileA, textFrom(folder.path("f")));
    std::vector<std::string> seen;
    for (char op : script) {
        if (op == 'L') {
            Text line;
            bool got = readLine(fileA, line);
            seen.push_back(got ? str(line) : "<none>");
        } else if (op == 'V') {
            Text spare;
            LineView view;
            bool got = readLineView(fileA, spare, view);
            // The view is only a pointer and a length, so its bytes are copied out here, before
            // the next read can change what they point to.
            seen.push_back(got ? std::string(view.bytes, static_cast<std::size_t>(view.length)) : "<none>");
        } else {
            seen.push_back(std::to_string(readNumber(fileA)));
        }
    }
    // Taken before the close, so that it tells only of the opening and the reads.
    failed = fileA.failure != 0;
    closeTextFile(fileA);
    return seen;
}

// The list seen holds one entry for each letter of script, numbers included, which are compared as
// decimal text.
struct ReadCase {
    const char* name;
    std::string content;
    std::string script;
    std::vector<std::string> seen;
    bool failed;
};

// The cases across the block place a CR as the last byte of the buffer: size - 1 bytes come before
// it, or 3 for "x" and its line end plus size - 4 more. If the LF that opens the next block were
// taken for a second line end, an extra empty line would show up.
TEST(TextFile, ReadsLinesAndNumbersAsTheRulesSay) {
    // Longer than the 255 bytes a line can hold; the 45 left over are dropped with their line, so
    // the next read starts at "next".
    const std::string longLine(300, 'x');
    // A number takes the rest of its line with it, so "15 words" is followed by "name". After a
    // malformed number the file stays failed: the script NNL on "x1" gives 0, then 0 although a 5
    // follows, then no line. The value 2147483648 is one more than a 32-bit int holds.
    const ReadCase cases[] = {
        {"each line end", "a\r\nb\rc\nd", "LLLLL", {"a", "b", "c", "d", "<none>"}, false},
        {"LF then CR is two ends", "a\n\rb\r\n", "LLL", {"a", "", "b"}, false},
        {"empty line", "\r\n\r\nz", "LLL", {"", "", "z"}, false},
        {"blanks are kept", "  a b  \r\n", "L", {"  a b  "}, false},
        {"Ctrl-Z ends the file",
         "a\r\n\x1a"
         "b\r\n",
         "LL",
         {"a", "<none>"},
         false},
        {"Ctrl-Z inside a line",
         "ab\x1a"
         "cd",
         "LL",
         {"ab", "<none>"},
         false},
        {"255-byte cap", longLine + "\r\nnext", "LL", {std::string(255, 'x'), "next"}, false},
        {"255-byte cap of a view",
         "x\r\n" + longLine + "\r\n" + longLine,
         "VVVV",
         {"x", std::string(255, 'x'), std::string(255, 'x'), "<none>"},
         false},
        {"views of each line end", "a\r\nb\rc\nd\te\r\n", "VVVVV", {"a", "b", "c", "d\te", "<none>"}, false},
        {"empty file", "", "LN", {"<none>", "0"}, false},
        {"number then comment", "7 seven\r\n8\r\n", "NN", {"7", "8"}, false},
        {"blank lines crossed", "\r\n\r\n \t-3\r\nname\r\n", "NL", {"-3", "name"}, false},
        {"number skips its line", "15 words\r\nname\r\n", "NL", {"15", "name"}, false},
        {"hexadecimal", "$1F\r\n", "N", {"31"}, false},
        {"number at end without line end", "42", "NN", {"42", "0"}, false},
        {"end of file gives 0", "  \r\n", "N", {"0"}, false},
        {"Ctrl-Z ends a number",
         "12\x1a"
         "34",
         "NN",
         {"12", "0"},
         false},
        {"word ends at a control byte", "5\x01x\r\n6\r\n", "NN", {"5", "6"}, false},
        {"letter is a failure", "x1\r\n5\r\nname\r\n", "NNL", {"0", "0", "<none>"}, true},
        {"point is a failure", "1.5\r\n", "N", {"0"}, true},
        {"out of range", "2147483648\r\n", "N", {"0"}, true},
        {"LF-only numbers", "1\n2\n", "NN", {"1", "2"}, false},
        {"CR-only numbers", "1\r2\r", "NN", {"1", "2"}, false},
        // The CR is the last byte of the first 64 KiB block, its LF the first of the next.
        {"CR LF across the block",
         std::string(fileBufferSize - 1, 'a') + "\r\nb",
         "LLL",
         {std::string(255, 'a'), "b", "<none>"},
         false},
        {"CR LF across the block after a line",
         "x\r\n" + std::string(fileBufferSize - 4, 'a') + "\r\nb",
         "LLLL",
         {"x", std::string(255, 'a'), "b", "<none>"},
         false},
        {"control bytes inside lines",
         "a\x01"
         "b\r\nc\td\r\n\x1f\r\n",
         "LLLL",
         {"a\x01"
          "b",
          "c\td", "\x1f", "<none>"},
         false},
        {"CR LF across the block before a number",
         std::string(fileBufferSize - 1, '\r') + "\r\n7\r\n",
         "N",
         {"7"},
         false},
    };
    for (const ReadCase& c : cases) {
        bool failed = false;
        EXPECT_EQ(readScript(c.content, c.script, failed), c.seen) << c.name;
        EXPECT_EQ(failed, c.failed) << c.name;
    }
}

// The line a malformed number is reported on, after blank lines of each kind.
TEST(TextFile, AMalformedNumberIsNamedByItsOwnLine) {
    const struct {
        const char* content;
        int line;
    } cases[] = {
        {"x\r\n", 1},     {"\r\n\r\n\r\n  x1\r\n", 4},       {"\n\n x\n", 3},
        {"\r\r\rx\r", 4}, {"\r\n \t \r\n5 x\r\nbad\r\n", 4},
    };
    for (const auto& c : cases) {
        bool failed = false;
        std::string script = std::string(c.content).find("5 x") != std::string::npos ? "NN" : "N";
        readScript(c.content, script, failed);
        EXPECT_TRUE(failed) << c.content;
        // Asked for without naming a file, and after readScript has closed it, so the line number
        // must outlast the close.
        EXPECT_EQ(invalidNumberLine(), c.line) << c.content;
    }
}

// The files are globals, so a failure or an open handle left by one test would reach the next
// without this set-up and clean-up.
class FileFailure : public ::testing::Test {
protected:
    void SetUp() override {
        resetTextFile(fileA);
        resetTextFile(fileB);
    }
    void TearDown() override {
        // Comes before the closes, since a test may end with a failure still armed, and that must
        // not strike the closes below.
        stopCounting();
        // A file whose opening failed can already be closed, and is then skipped.
        if (fileA.mode != FileMode::closed) {
            closeTextFile(fileA);
        }
        if (fileB.mode != FileMode::closed) {
            closeTextFile(fileB);
        }
    }
    FakeSystem fake;
    ScratchFolder folder;
};

TEST_F(FileFailure, AReadFailureStopsTheReadsOfItsFileAlone) {
    folder.write("a", "first\r\nsecond\r\n");
    folder.write("b", "other\r\n7\r\n");
    openForReading(fileA, textFrom(folder.path("a")));
    openForReading(fileB, textFrom(folder.path("b")));
    // Neither opening has fetched the line yet, so the first read counted from here is the one
    // made for fileA.
    countOperations(1, Operation::read);
    Text line;
    EXPECT_FALSE(readLine(fileA, line));
    stopCounting();
    EXPECT_EQ(fileA.failure, EIO);
    // Counting has stopped, so a fresh try would find "first"; the empty line shows that the
    // failure itself holds the reads back.
    EXPECT_FALSE(readLine(fileA, line));
    EXPECT_EQ(str(line), "");
    EXPECT_EQ(readNumber(fileA), 0);
    // Holds on a failed file too, so a loop that runs until no word follows still ends.
    EXPECT_TRUE(noWordFollows(fileA));
    EXPECT_TRUE(readLine(fileB, line));
    EXPECT_EQ(str(line), "other");
    EXPECT_EQ(readNumber(fileB), 7);
    EXPECT_EQ(fileB.failure, 0);
    EXPECT_EQ(fileA.failure, EIO);
}

TEST_F(FileFailure, AFailedFileWritesNothingMoreAndOtherFilesGoOn) {
    createForWriting(fileA, textFrom(folder.path("a")));
    writeLiteral(fileA, "kept");
    writeLineEnd(fileA);
    // A malformed number fails the file it was read from...
    folder.write("n", "abc\r\n");
    openForReading(fileB, textFrom(folder.path("n")));
    readNumber(fileB);
    EXPECT_EQ(fileB.failure, invalidNumberFailure);
    // ...and no other file.
    writeLiteral(fileA, "more");
    EXPECT_EQ(fileA.failure, 0);
    // Opening the file again starts it without a failure.
    openForReading(fileB, textFrom(folder.path("no/such/folder")));
    // A first failure is otherwise kept, so ENOENT in place of the malformed number shows that
    // opening cleared the old one.
    EXPECT_EQ(fileB.failure, ENOENT);
    closeTextFile(fileA);
    EXPECT_EQ(folder.read("a"), "kept\r\nmore");
    // A file created where it cannot be writes nothing; closing it still
    // runs, and its first failure stays.
    createForWriting(fileA, textFrom(folder.path("no/such/folder")));
    writeLiteral(fileA, "lost");
    EXPECT_EQ(fileA.failure, ENOENT);
    closeTextFile(fileA);
    EXPECT_EQ(fileA.failure, ENOENT);
}

TEST_F(FileFailure, AFailedWriteIsSeenAtTheFlushAndMarksItsFileAlone) {
    createForWriting(fileA, textFrom(folder.path("a")));
    createForWriting(fileB, textFrom(folder.path("b")));
    writeLiteral(fileB, "b-before");
    writeLiteral(fileA, "a-before");
    // The text written so far is still in the buffers, so the first write counted is the one the
    // close of fileA makes.
    countOperations(1, Operation::write);
    closeTextFile(fileA);
    stopCounting();
    EXPECT_EQ(fileA.failure, ENOSPC);
    EXPECT_EQ(fileB.failure, 0);
    writeLiteral(fileB, "-after");
    closeTextFile(fileB);
    EXPECT_EQ(folder.read("b"), "b-before-after");
    EXPECT_EQ(fileB.failure, 0);
}

TEST_F(FileFailure, TheFirstFailureStaysOverAFailedClose) {
    createForWriting(fileA, textFrom(folder.path("a")));
    writeLiteral(fileA, "x");
    countOperations(1, Operation::write);
    flushTextFile(fileA);
    stopCounting();
    // A count watches one kind of operation, so the close is armed separately. It would leave EIO,
    // as the next test shows, if ENOSPC did not stay.
    countOperations(1, Operation::close);
    closeTextFile(fileA);
    stopCounting();
    EXPECT_EQ(fileA.failure, ENOSPC);
}

TEST_F(FileFailure, AFailedCloseLeavesItsFailureOnTheFile) {
    createForWriting(fileA, textFrom(folder.path("a")));
    // Nothing was written, so the failure can come only from the close. The count is left armed
    // for TearDown to stop.
    countOperations(1, Operation::close);
    closeTextFile(fileA);
    EXPECT_EQ(fileA.failure, EIO);
}

TEST_F(FileFailure, ADirectoryCannotBeOpenedForReading) {
    openForReading(fileA, textFrom(folder.root));
    // POSIX lets a directory be opened read-only and refuses only the read, so this result needs a
    // check at the opening.
    EXPECT_EQ(fileA.failure, EISDIR);
    EXPECT_EQ(fileA.mode, FileMode::closed);
}

TEST_F(FileFailure, ANameWithANulByteOpensNothing) {
    Text name = textFrom(folder.path("a"));
    // Added as a character, because a literal ends at its first NUL. A system call given this name
    // would stop there too and create "a", which the last check rules out.
    appendChar(name, '\0');
    appendLiteral(name, "x");
    createForWriting(fileA, name);
    EXPECT_EQ(fileA.failure, EINVAL);
    EXPECT_FALSE(folder.exists("a"));
}

TEST_F(FileFailure, LongContentIsWrittenWhole) {
    createForWriting(fileA, textFrom(folder.path("a")));
    std::string expected;
    // The numbers run from -1000 to 1999, so they take one to five characters and make 16783 bytes
    // with their line ends.
    for (int i = 0; i < 3000; ++i) {
        writeNumber(fileA, i - 1000);
        writeLineEnd(fileA);
        expected += std::to_string(i - 1000) + "\r\n";
    }
    closeTextFile(fileA);
    EXPECT_EQ(fileA.failure, 0);
    EXPECT_EQ(folder.read("a"), expected);
}

} // namespace
