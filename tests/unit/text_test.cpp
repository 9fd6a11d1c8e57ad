// The fixed-capacity text and upper-casing.
#include "support/code_page.hpp"
#include "support/game_turn.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Checks the fixed-capacity Text and its upper-casing, the C-string loops against the C library,
// the reading and removal of a game's turn in a title, and the conversion between code page 437
// and UTF-8. Most checks run over a table of literals, with the input as the failure message.
// Results are turned into std::string by their length, not up to a NUL, so bytes too many or too
// few show as a difference.
std::string str(const Text& text) {
    return std::string(text.bytes, static_cast<std::size_t>(text.length));
}

TEST(Text, AppendsKeepTheFirst255Bytes) {
    Text text = textOf("ab");
    std::string longer(300, 'x');
    // After "ab" there is room for 253 of the 300 bytes; the other 47 are dropped without an
    // error.
    appendLiteral(text, longer.c_str());
    EXPECT_EQ(text.length, 255);
    EXPECT_EQ(str(text), "ab" + std::string(253, 'x'));
    appendChar(text, 'y');
    EXPECT_EQ(str(text), "ab" + std::string(253, 'x'));
}

TEST(Text, PadAppendsBlanksButNeverCuts) {
    Text text = textOf("abc");
    padTo(text, 6);
    EXPECT_EQ(str(text), "abc   ");
    // A width below the current length changes nothing, and one above the capacity, as in the next
    // call, stops at 255.
    padTo(text, 2);
    EXPECT_EQ(str(text), "abc   ");
    padTo(text, 400);
    EXPECT_EQ(text.length, 255);
}

// The width is a minimum that includes the sign: -5 in 3 gets one blank, -100 in 3 gets none.
// INT64_MIN has no positive counterpart in 64 bits, so simply negating it to get the digits would
// overflow.
TEST(Text, NumbersAreRightAlignedAndNeverCut) {
    struct Case {
        long long value;
        int width;
        const char* shown;
    } cases[] = {
        {5, 3, "  5"},
        {-12, 0, "-12"},
        {-5, 3, " -5"},
        {12345, 3, "12345"},
        {0, 0, "0"},
        {-2147483648LL, 5, "-2147483648"},
        {100, 3, "100"},
        {-100, 3, "-100"},
        {INT64_MIN, 0, "-9223372036854775808"},
        {INT64_MAX, 0, "9223372036854775807"},
    };
    for (const Case& c : cases) {
        Text text = textOf("");
        appendNumber(text, c.value, c.width);
        EXPECT_EQ(str(text), c.shown) << c.value;
    }
}

TEST(Text, UpperCaseChangesOnlyAsciiLettersInPlace) {
    Text text = textOf("Abc-1z");
    Text result = upperCase(text);
    EXPECT_EQ(str(result), "ABC-1Z");
    EXPECT_EQ(str(text), "ABC-1Z");

    Text empty = textOf("");
    EXPECT_EQ(upperCase(empty).length, 0);

    Text accented = textOf("\x82t\xe9");
    // The result is ignored because the argument itself is changed. Only the plain t between the
    // two accented bytes becomes a capital.
    upperCase(accented);
    EXPECT_EQ(str(accented), "\x82T\xe9");
}

// The program's own C-string loops agree with the C library's, which the
// table checks them against, at and around each end.
TEST(Text, CStringLoopsAgreeWithTheCLibrary) {
    struct Case {
        const char* a;
        const char* b;
    };
    // The last pair is equal as C strings, so a loop that ran on past the NUL would tell them
    // apart.
    const Case cases[] = {{"", ""},
                          {"", "a"},
                          {"a", ""},
                          {".", "."},
                          {"..", "."},
                          {".", ".."},
                          {"--site", "--s"},
                          {"--s", "--site"},
                          {"abc", "abd"},
                          {"abd", "abc"},
                          {"\xe9", "e"},
                          {"same", "same"},
                          {"ab\0xyzw", "ab\0yzwx"}}; // past the NULs, bytes that differ
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(sameString(c.a, c.b), std::strcmp(c.a, c.b) == 0);
        // Counts up to 7 pass the end of the longest string, "--site" with 6 characters, and still
        // leave the last of the 8 bytes untouched.
        for (std::size_t count = 0; count <= 7; ++count) {
            EXPECT_EQ(sameStringStart(c.a, c.b, count), std::strncmp(c.a, c.b, count) == 0) << count;
            char ours[8];
            char theirs[8];
            // The filler shows which bytes were written: "abc" with count 5 leaves two NULs and
            // then three x, while count 2 leaves "ab" with no NUL after it.
            std::memset(ours, 'x', sizeof ours);
            std::memset(theirs, 'x', sizeof theirs);
            copyString(ours, c.a, count);
            std::strncpy(theirs, c.a, count); // NOLINT: the oracle
            // Compares all 8 bytes, including those after a NUL.
            EXPECT_EQ(std::string(ours, sizeof ours), std::string(theirs, sizeof theirs)) << count;
        }
    }
}

// The game's turn is the number after the last word "turn", in any case.
TEST(GameTurn, IsTheNumberAfterTheLastWordTurn) {
    // A turn of -1 means the title has none. Nine digits are accepted and ten are not, and leading
    // zeros are dropped, so 007 is 7.
    const struct {
        const char* title;
        int turn;
    } cases[] = {
        {"Game 12 \"Rim of Ashes\", turn 53", 53},
        {"Turn 8", 8},
        {"TURN   007 of the season", 7},
        {"turn 3, then turn 4", 4},
        {"Game 3", -1},
        {"", -1},
        {"Game 2, turn", -1},
        {"turn 5 and a turn", -1}, // the last word "turn" has no number
        {"Return 9", -1},          // not a word of its own
        {"turns 9", -1},
        {"turn 12: turnabout", 12}, // a longer word is no word "turn"
        {"turn-9", -1},
        {"turn 0", 0},
        {"turn 999999999", 999999999},
        {"turn 1234567890", -1}, // more than a turn number holds
        {"\x80turn 6", 6},       // code page 437 around it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gameTurnOf(c.title, static_cast<int>(std::string(c.title).size())), c.turn) << c.title;
    }
    // The first argument is used only when the title has no turn of its own; 6 is the length of
    // both titles.
    EXPECT_EQ(shownTurnOf(4, "Game 3", 6), 4);
    EXPECT_EQ(shownTurnOf(4, "Turn 8", 6), 8);
}

// The feeds and the list of turns name the game without its turn.
TEST(GameTurn, TheTitleWithoutItsTurnKeepsTheRestJoined) {
    // Only the last turn goes, along with the punctuation that tied it to the rest, such as a
    // comma, a dash, a colon or brackets: "turn 3, then turn 4" keeps its first turn.
    const struct {
        const char* title;
        const char* rest;
    } cases[] = {
        {"Game 12 \"Rim of Ashes\", turn 8", "Game 12 \"Rim of Ashes\""},
        {"Turn 8", ""},
        {"Turn 8 of Game 3", "of Game 3"},
        {"Game 3 (turn 8)", "Game 3"},
        {"Game 3 - Turn   12: the thaw", "Game 3 the thaw"},
        {"turn 3, then turn 4", "turn 3, then"},
        {"Game 3", "Game 3"},
        {"Game 3, turn", "Game 3, turn"}, // no number: no turn to take out
        {"Return 9", "Return 9"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char rest[64];
        int length = titleWithoutTurn(c.title, static_cast<int>(std::string(c.title).size()), rest);
        EXPECT_EQ(std::string(rest, static_cast<std::size_t>(length)), c.rest) << c.title;
    }
}

TEST(CodePage, ShownUtf8ReadsBackToTheSameBytes) {
    std::string all;
    for (int c = 32; c < 256; ++c) {
        // Byte 127 is replaced by a question mark, so the round trip is checked for the other 223
        // bytes from 32 up.
        all += c == 127 ? '?' : static_cast<char>(c);
    }
    // Each character of the code page takes at most 3 bytes in UTF-8, so the 224 need no more than
    // 672.
    char utf8[1024];
    int length = toShownUtf8(all.data(), static_cast<int>(all.size()), utf8, sizeof utf8);
    char back[256];
    int backLength = fromShownUtf8(utf8, length, back, sizeof back);
    EXPECT_EQ(std::string(back, static_cast<std::size_t>(backLength)), all);
}

TEST(CodePage, WhatTheCodePageLacksReadsAsAQuestionMark) {
    // One question mark stands for a whole character, not for each of its bytes: the 3 bytes of
    // the euro sign give one, and after a 4-byte character the "!" is still read.
    const struct {
        std::string utf8;
        std::string cp437;
    } cases[] = {
        {"\xE2\x82\xAC", "?"},              // the euro sign
        {"\xF0\x9F\x9A\x80!", "?!"},        // outside the basic plane
        {"a\xC3", "a?"},                    // cut short
        {"\x80x", "?x"},                    // a continuation byte alone
        {"\xC3\xA9t\xC3\xA9", "\x82t\x82"}, // é
    };
    for (const auto& c : cases) {
        char out[16];
        int length = fromShownUtf8(c.utf8.data(), static_cast<int>(c.utf8.size()), out, sizeof out);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), c.cp437) << c.utf8;
    }
}

} // namespace
