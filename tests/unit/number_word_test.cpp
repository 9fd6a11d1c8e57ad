// The number word rules shared by the text files and the listing fields.
#include "support/number_word.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs parseNumberWord over a table of words and checks both its verdict and the number it leaves;
// a word that must be refused is listed with the value 0.
struct Case {
    const char* word;
    bool valid;
    std::int32_t value;
};

TEST(NumberWord, AcceptsSignedDecimalAndHexadecimalWithinRange) {
    // The lowest value is written -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
    // Hexadecimal digits may fill all 32 bits as a pattern, so $FFFFFFFF is -1 while decimal
    // 2147483648 is refused.
    const Case cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"+7", true, 7},
        {"-12", true, -12},
        {"2147483647", true, 2147483647},
        {"-2147483647", true, -2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, -2147483647 - 1},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"0000000000000000000000001", true, 1},
        {"$FF", true, 255},
        {"$ff", true, 255},
        {"$FFFFFFFF", true, -1},
        {"$80000000", true, -2147483647 - 1},
        {"$100000000", false, 0},
        {"-$10", true, -16},
        {"+$10", true, 16},
        {"$", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"", false, 0},
        {"1.5", false, 0},
        {"1,5", false, 0},
        {"12a", false, 0},
        {"a", false, 0},
        {"0x10", false, 0},
        {"$G", false, 0},
        {"++1", false, 0},
        {"$-1", false, 0},
        {"1-", false, 0},
        {"$$1", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at a number that no case expects, so a refused word has to set the value to 0 and
        // not just leave it alone.
        std::int32_t value = 12345;
        bool valid = parseNumberWord(c.word, static_cast<int>(std::strlen(c.word)), value);
        EXPECT_EQ(valid, c.valid) << '"' << c.word << '"';
        EXPECT_EQ(value, c.value) << '"' << c.word << '"';
    }
}

} // namespace
