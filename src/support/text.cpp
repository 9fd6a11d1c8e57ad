// Fixed-capacity byte text: at most 255 bytes, every append keeps the first 255.
#include "support/text.hpp"

#include <cstring>

void clearText(Text& text) {
    text.length = 0;
}

Text textOf(const char* literal) {
    Text text;
    text.length = 0;
    appendLiteral(text, literal);
    return text;
}

void appendBytes(Text& text, const char* bytes, int count) {
    int room = maxText - text.length;
    if (count > room) {
        count = room;
    }
    if (count > 0) {
        std::memcpy(text.bytes + text.length, bytes, static_cast<std::size_t>(count));
        text.length += count;
    }
}

void appendLiteral(Text& text, const char* literal) {
    appendBytes(text, literal, static_cast<int>(std::strlen(literal)));
}

void appendText(Text& text, const Text& tail) {
    appendBytes(text, tail.bytes, tail.length);
}

void appendChar(Text& text, char c) {
    appendBytes(text, &c, 1);
}

void appendRepeated(Text& text, char c, int count) {
    for (int i = 0; i < count; ++i) {
        appendChar(text, c);
    }
}

void padTo(Text& text, int width) {
    if (width > maxText) {
        width = maxText;
    }
    while (text.length < width) {
        text.bytes[text.length++] = ' ';
    }
}

void appendNumber(Text& text, std::int64_t value, int width) {
    // Digits are produced from the magnitude in unsigned arithmetic so that
    // the most negative value needs no special case.
    char digits[24];
    int count = 0;
    bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value)
                                       : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int used = count + (negative ? 1 : 0);
    appendRepeated(text, ' ', width - used);
    if (negative) {
        appendChar(text, '-');
    }
    while (count > 0) {
        appendChar(text, digits[--count]);
    }
}

bool textEquals(const Text& text, const char* literal) {
    std::size_t size = std::strlen(literal);
    return static_cast<std::size_t>(text.length) == size &&
           std::memcmp(text.bytes, literal, size) == 0;
}

bool textEquals(const Text& a, const Text& b) {
    return a.length == b.length &&
           std::memcmp(a.bytes, b.bytes, static_cast<std::size_t>(a.length)) == 0;
}

bool textStartsWith(const Text& text, const char* literal) {
    std::size_t size = std::strlen(literal);
    return static_cast<std::size_t>(text.length) >= size &&
           std::memcmp(text.bytes, literal, size) == 0;
}

Text upperCase(Text& text) {
    for (int i = 0; i < text.length; ++i) {
        if (text.bytes[i] >= 'a' && text.bytes[i] <= 'z') {
            text.bytes[i] = static_cast<char>(text.bytes[i] - 'a' + 'A');
        }
    }
    return text;
}
