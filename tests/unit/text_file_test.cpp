// Text files: line and number reading, and the pending failure they share.
#include "io/text_file.hpp"
#include "io/text_reading.hpp"

#include "harness.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

TextFile fileA;
TextFile fileB;

// Reads the content with a script of operations: L reads a line (shown as
// the line, or "<none>" when there was none), V reads one as a view, N
// reads a number.
std::vector<std::string> readScript(const std::string& content, const std::string& script, bool& failed) {
    ScratchFolder folder;
    folder.write("f", content);
    takeIoFailure();
    resetTextFile(fileA);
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
            seen.push_back(got ? std::string(view.bytes, static_cast<std::size_t>(view.length)) : "<none>");
        } else {
            seen.push_back(std::to_string(readNumber(fileA)));
        }
    }
    failed = takeIoFailure() != 0;
    closeTextFile(fileA);
    takeIoFailure();
    return seen;
}

struct ReadCase {
    const char* name;
    std::string content;
    std::string script;
    std::vector<std::string> seen;
    bool failed;
};

TEST(TextFile, ReadsLinesAndNumbersAsTheRulesSay) {
    const std::string longLine(300, 'x');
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
        EXPECT_EQ(invalidNumberLine(), c.line) << c.content;
    }
}

class PendingFailure : public ::testing::Test {
protected:
    void SetUp() override {
        takeIoFailure();
        resetTextFile(fileA);
        resetTextFile(fileB);
    }
    void TearDown() override {
        stopCounting();
        if (fileA.mode != FileMode::closed) {
            closeTextFile(fileA);
        }
        if (fileB.mode != FileMode::closed) {
            closeTextFile(fileB);
        }
        takeIoFailure();
    }
    FakeSystem fake;
    ScratchFolder folder;
};

TEST_F(PendingFailure, AReadFailureBlocksEveryReadUntilTaken) {
    folder.write("a", "first\r\nsecond\r\n");
    folder.write("b", "other\r\n");
    openForReading(fileA, textFrom(folder.path("a")));
    openForReading(fileB, textFrom(folder.path("b")));
    countOperations(1, Operation::read);
    Text line;
    EXPECT_FALSE(readLine(fileA, line));
    EXPECT_TRUE(ioFailurePending());
    stopCounting();
    EXPECT_FALSE(readLine(fileB, line));
    EXPECT_EQ(str(line), "");
    EXPECT_EQ(readNumber(fileB), 0);
    EXPECT_EQ(takeIoFailure(), EIO);
    EXPECT_FALSE(ioFailurePending());
    EXPECT_TRUE(readLine(fileB, line));
    EXPECT_EQ(str(line), "other");
}

TEST_F(PendingFailure, WritesDoNothingWhileAFailureIsPendingButCreateAndCloseRun) {
    createForWriting(fileA, textFrom(folder.path("a")));
    writeLiteral(fileA, "kept");
    writeLineEnd(fileA);
    openForReading(fileB, textFrom(folder.path("missing")));
    EXPECT_EQ(takeIoFailure(), ENOENT);

    // A malformed number leaves a failure pending...
    folder.write("n", "abc\r\n");
    openForReading(fileB, textFrom(folder.path("n")));
    readNumber(fileB);
    EXPECT_TRUE(ioFailurePending());
    writeLiteral(fileA, "lost");
    // ...creating is still carried out, and its failure replaces the pending one.
    TextFile third;
    resetTextFile(third);
    createForWriting(third, textFrom(folder.path("created")));
    EXPECT_TRUE(folder.exists("created"));
    closeTextFile(third);
    createForWriting(third, textFrom(folder.path("no/such/folder")));
    EXPECT_EQ(takeIoFailure(), ENOENT);
    closeTextFile(fileA);
    EXPECT_EQ(folder.read("a"), "kept\r\n");
}

TEST_F(PendingFailure, AFailedWriteIsSeenAtTheFlushAndMarksTheFile) {
    createForWriting(fileA, textFrom(folder.path("a")));
    createForWriting(fileB, textFrom(folder.path("b")));
    writeLiteral(fileB, "b-before");
    writeLiteral(fileA, "a-before");
    countOperations(1, Operation::write);
    closeTextFile(fileA);
    stopCounting();
    EXPECT_NE(fileA.firstFailure, 0u);
    EXPECT_EQ(fileB.firstFailure, 0u);
    EXPECT_TRUE(ioFailurePending());
    writeLiteral(fileB, "-after");
    closeTextFile(fileB);
    EXPECT_EQ(folder.read("b"), "b-before");
    EXPECT_EQ(takeIoFailure(), ENOSPC);
}

TEST_F(PendingFailure, AFailedCloseLeavesAFailurePending) {
    createForWriting(fileA, textFrom(folder.path("a")));
    countOperations(1, Operation::close);
    closeTextFile(fileA);
    EXPECT_EQ(takeIoFailure(), EIO);
}

TEST_F(PendingFailure, ADirectoryCannotBeOpenedForReading) {
    openForReading(fileA, textFrom(folder.root));
    EXPECT_EQ(takeIoFailure(), EISDIR);
    EXPECT_EQ(fileA.mode, FileMode::closed);
}

TEST_F(PendingFailure, ANameWithANulByteOpensNothing) {
    Text name = textFrom(folder.path("a"));
    appendChar(name, '\0');
    appendLiteral(name, "x");
    createForWriting(fileA, name);
    EXPECT_EQ(takeIoFailure(), EINVAL);
    EXPECT_FALSE(folder.exists("a"));
}

TEST_F(PendingFailure, LongContentIsWrittenWhole) {
    createForWriting(fileA, textFrom(folder.path("a")));
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        writeNumber(fileA, i - 1000);
        writeLineEnd(fileA);
        expected += std::to_string(i - 1000) + "\r\n";
    }
    closeTextFile(fileA);
    EXPECT_FALSE(ioFailurePending());
    EXPECT_EQ(folder.read("a"), expected);
}

} // namespace
