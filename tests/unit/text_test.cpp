// The fixed-capacity text and upper-casing.
#include "support/game_turn.hpp"
#include "support/text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const Text& text) {
    return std::string(text.bytes, static_cast<std::size_t>(text.length));
}

TEST(Text, AppendsKeepTheFirst255Bytes) {
    Text text = textOf("ab");
    std::string longer(300, 'x');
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
    padTo(text, 2);
    EXPECT_EQ(str(text), "abc   ");
    padTo(text, 400);
    EXPECT_EQ(text.length, 255);
}

TEST(Text, NumbersAreRightAlignedAndNeverCut) {
    struct Case {
        long long value;
        int width;
        const char* shown;
    } cases[] = {
        {5, 3, "  5"},       {-12, 0, "-12"},   {-5, 3, " -5"},
        {12345, 3, "12345"}, {0, 0, "0"},       {-2147483648LL, 5, "-2147483648"},
        {100, 3, "100"},     {-100, 3, "-100"},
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
    upperCase(accented);
    EXPECT_EQ(str(accented), "\x82T\xe9");
}

// The game's turn is the number after the last word "turn", in any case.
TEST(GameTurn, IsTheNumberAfterTheLastWordTurn) {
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
        {"turn-9", -1},
        {"turn 0", 0},
        {"turn 999999999", 999999999},
        {"turn 1234567890", -1}, // more than a turn number holds
        {"\x80turn 6", 6},       // code page 437 around it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gameTurnOf(c.title, static_cast<int>(std::string(c.title).size())), c.turn) << c.title;
    }
    EXPECT_EQ(shownTurnOf(4, "Game 3", 6), 4);
    EXPECT_EQ(shownTurnOf(4, "Turn 8", 6), 8);
}

} // namespace
