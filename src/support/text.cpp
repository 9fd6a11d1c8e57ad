// Fixed-capacity byte text: at most 255 bytes, every append keeps the first 255.
#include "support/text.hpp"

Text textOf(const char* literal) {
    Text text;
    text.length = 0;
    appendLiteral(text, literal);
    return text;
}

int formatDecimal(std::int64_t value, char (&digits)[decimalCapacity]) {
    // Digits are produced from the magnitude in unsigned arithmetic so that
    // the most negative value needs no special case, from the last one
    // backwards into the end of the buffer.
    int start = decimalCapacity;
    bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Table values fit in 32 bits, where division is cheaper.
    for (; magnitude > 0xFFFFFFFFu; magnitude /= 10) {
        digits[--start] = static_cast<char>('0' + magnitude % 10);
    }
    std::uint32_t small = static_cast<std::uint32_t>(magnitude);
    do {
        digits[--start] = static_cast<char>('0' + small % 10);
        small /= 10;
    } while (small != 0);
    if (negative) {
        digits[--start] = '-';
    }
    return start;
}

void formatHex(std::uint64_t value, int count, char* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = "0123456789abcdef"[(value >> (4 * (count - 1 - i))) & 0xF];
    }
}

void appendNumber(Text& text, std::int64_t value, int width) {
    char digits[decimalCapacity];
    int start = formatDecimal(value, digits);
    int count = decimalCapacity - start;
    int pad = width > count ? width - count : 0;
    if (pad <= 8 && text.length + 8 + count <= maxText) {
        // The usual case, with room to spare: eight blanks stored at once,
        // the digits over the ones not wanted.
        char* out = text.bytes + text.length;
        __builtin_memcpy(out, "        ", 8);
        copyBytes(out + pad, digits + start, count);
        text.length += pad + count;
        return;
    }
    appendRepeated(text, ' ', pad);
    appendBytes(text, digits + start, count);
}

bool textEquals(const Text& text, const char* literal) {
    std::size_t size = std::strlen(literal);
    return static_cast<std::size_t>(text.length) == size && std::memcmp(text.bytes, literal, size) == 0;
}

bool textEquals(const Text& a, const Text& b) {
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, static_cast<std::size_t>(a.length)) == 0;
}

Text upperCase(Text& text) {
    for (int i = 0; i < text.length; ++i) {
        if (text.bytes[i] >= 'a' && text.bytes[i] <= 'z') {
            text.bytes[i] = static_cast<char>(text.bytes[i] - 'a' + 'A');
        }
    }
    return text;
}
