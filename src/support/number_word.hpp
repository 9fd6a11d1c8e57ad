// Recognises a number word: an optional sign, then decimal digits within
// the signed 32-bit range or "$" with hexadecimal digits that fit 32 bits.
#pragma once

#include <cstdint>

enum class NumberStage : std::uint8_t { start, afterSign, afterDollar, digits };

// Fed one byte at a time, so a word of any length can be checked without a buffer.
struct NumberWord {
    NumberStage stage;
    bool negative;
    bool hex;
    bool bad;
    std::uint64_t magnitude;
};

void startNumberWord(NumberWord& word);
void feedNumberWord(NumberWord& word, unsigned char c);
// False when the word is not a whole valid number; value is then 0.
bool numberWordValue(const NumberWord& word, std::int32_t& value);
// The same test on a whole word held in memory.
bool parseNumberWord(const char* bytes, int count, std::int32_t& value);
