// Fixed-capacity byte text: at most 255 bytes, every append keeps the first 255.
#pragma once

#include "support/copy.hpp"
#include "support/limits.hpp"

#include <cstdint>
#include <cstring>

struct Text {
    int length;
    char bytes[maxText];
};

// The appends are inline: tables are built from many short pieces.
inline void clearText(Text& text) {
    text.length = 0;
}

inline void appendBytes(Text& text, const char* bytes, int count) {
    int room = maxText - text.length;
    if (count > room) {
        count = room;
    }
    if (count > 0) {
        copyBytes(text.bytes + text.length, bytes, count);
        text.length += count;
    }
}

inline void appendLiteral(Text& text, const char* literal) {
    appendBytes(text, literal, static_cast<int>(std::strlen(literal)));
}

inline void appendText(Text& text, const Text& tail) {
    appendBytes(text, tail.bytes, tail.length);
}

inline void appendChar(Text& text, char c) {
    if (text.length < maxText) {
        text.bytes[text.length++] = c;
    }
}

inline void appendRepeated(Text& text, char c, int count) {
    int room = maxText - text.length;
    if (count > room) {
        count = room;
    }
    if (count > 0) {
        fillBytes(text.bytes + text.length, c, count);
        text.length += count;
    }
}

// Appends blanks while the text is shorter than width; never cuts.
inline void padTo(Text& text, int width) {
    appendRepeated(text, ' ', width - text.length);
}

Text textOf(const char* literal);

// Whether c is one of the bytes of set (never the NUL that ends it).
inline bool isOneOf(char c, const char* set) {
    for (; *set != '\0'; ++set) {
        if (*set == c) {
            return true;
        }
    }
    return false;
}

// C strings compared and copied by the program's own loops, as the C
// library's strcmp, strncmp and strncpy do: each function imported costs
// every run the loader's lookup.
inline bool sameString(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Whether the first count bytes of text are those of prefix, a NUL in both
// ending the comparison there (strncmp's equality).
inline bool sameStringStart(const char* text, const char* prefix, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] != prefix[i]) {
            return false;
        }
        if (text[i] == '\0') {
            return true;
        }
    }
    return true;
}

// Copies from's bytes up to its NUL or count of them, and fills the rest of
// the count with NULs; as strncpy, it ends into with no NUL when from has
// count bytes or more.
inline void copyString(char* into, const char* from, std::size_t count) {
    std::size_t i = 0;
    for (; i < count && from[i] != '\0'; ++i) {
        into[i] = from[i];
    }
    for (; i < count; ++i) {
        into[i] = '\0';
    }
}

// Writes value in decimal, minus sign when negative, at the end of digits;
// returns where it starts.
int formatDecimal(std::int64_t value, char (&digits)[decimalCapacity]);
// Writes value in decimal, minus sign when negative, at out, which has room
// for decimalCapacity bytes; returns how many it wrote.
int putDecimal(char* out, std::int64_t value);

// value in hexadecimal with count lower-case digits (leading zeros kept).
void formatHex(std::uint64_t value, int count, char* out);

// Decimal, right-aligned with blanks in width columns, minus sign when negative, never cut.
void appendNumber(Text& text, std::int64_t value, int width);
// Reads 1 to maxDigits decimal digits and nothing else; false otherwise.
bool parseDigits(const char* bytes, int length, int maxDigits, std::uint64_t& value);
bool textEquals(const Text& text, const char* literal);
bool textEquals(const Text& a, const Text& b);
inline bool textStartsWith(const Text& text, const char* literal) {
    std::size_t size = std::strlen(literal);
    return static_cast<std::size_t>(text.length) >= size && std::memcmp(text.bytes, literal, size) == 0;
}

// Turns "a" to "z" into "A" to "Z" in place and returns the result; every
// other byte stays.
Text upperCase(Text& text);

// The text itself when it has at most room bytes, else its start and end
// around "…".
Text shortenedInMiddle(const Text& text, int room);

// The text's length without the blanks (code 32) at its end: a name as the
// listing pads it, as people write it.
int lengthWithoutTrailingBlanks(const Text& text);
