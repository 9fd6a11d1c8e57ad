// The fixed-capacity text and upper-casing.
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

} // namespace
