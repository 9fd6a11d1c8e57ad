// Recognises a number word: an optional sign, then decimal digits within
// the signed 32-bit range or "$" with hexadecimal digits that fit 32 bits.
#include "support/number_word.hpp"

namespace {

int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void addDigit(NumberWord& word, int digit) {
    std::uint64_t base = word.hex ? 16 : 10;
    // The whole signed 32-bit range, -2147483648 included: the index file
    // writes every value it holds in decimal and must read it back.
    std::uint64_t limit = word.hex ? 0xFFFFFFFFu : (word.negative ? 2147483648u : 2147483647u);
    word.magnitude = word.magnitude * base + static_cast<std::uint64_t>(digit);
    if (word.magnitude > limit) {
        word.bad = true;
    }
    word.stage = NumberStage::digits;
}

} // namespace

void startNumberWord(NumberWord& word) {
    word.stage = NumberStage::start;
    word.negative = false;
    word.hex = false;
    word.bad = false;
    word.magnitude = 0;
}

void feedNumberWord(NumberWord& word, unsigned char c) {
    if (word.bad) {
        return;
    }
    switch (word.stage) {
    case NumberStage::start:
        if (c == '+' || c == '-') {
            word.negative = c == '-';
            word.stage = NumberStage::afterSign;
            return;
        }
        [[fallthrough]];
    case NumberStage::afterSign:
        if (c == '$') {
            word.hex = true;
            word.stage = NumberStage::afterDollar;
            return;
        }
        [[fallthrough]];
    case NumberStage::afterDollar:
    case NumberStage::digits:
        break;
    }
    int digit = word.hex ? hexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) {
        word.bad = true;
        return;
    }
    addDigit(word, digit);
}

bool numberWordValue(const NumberWord& word, std::int32_t& value) {
    value = 0;
    if (word.bad || word.stage != NumberStage::digits) {
        return false;
    }
    // Hexadecimal words keep their 32 bits, so "$FFFFFFFF" is -1.
    std::uint32_t bits = static_cast<std::uint32_t>(word.magnitude);
    if (word.negative) {
        bits = 0u - bits;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
}

namespace {

// A word by the full rules, a byte at a time.
[[gnu::noinline]] bool parseWholeWord(const char* bytes, int count, std::int32_t& value) {
    NumberWord word;
    startNumberWord(word);
    for (int i = 0; i < count; ++i) {
        feedNumberWord(word, static_cast<unsigned char>(bytes[i]));
    }
    return numberWordValue(word, value);
}

} // namespace

bool parseNumberWord(const char* bytes, int count, std::int32_t& value) {
    // Most words are a few decimal digits, which nine cannot overflow: read
    // at once.
    if (count > 0 && count <= 9) {
        std::uint32_t digits = 0;
        int at = 0;
        for (; at < count && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
            digits = digits * 10 + static_cast<std::uint32_t>(bytes[at] - '0');
        }
        if (at == count) {
            value = static_cast<std::int32_t>(digits);
            return true;
        }
    }
    return parseWholeWord(bytes, count, value);
}
