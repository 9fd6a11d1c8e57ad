// Fixed-capacity byte text: at most 255 bytes, every append keeps the first 255.
#pragma once

#include "support/limits.hpp"

#include <cstdint>

struct Text {
    int length;
    char bytes[maxText];
};

void clearText(Text& text);
Text textOf(const char* literal);
void appendBytes(Text& text, const char* bytes, int count);
void appendLiteral(Text& text, const char* literal);
void appendText(Text& text, const Text& tail);
void appendChar(Text& text, char c);
void appendRepeated(Text& text, char c, int count);
// Appends blanks while the text is shorter than width; never cuts.
void padTo(Text& text, int width);
// Decimal, right-aligned with blanks in width columns, minus sign when negative, never cut.
void appendNumber(Text& text, std::int64_t value, int width);
bool textEquals(const Text& text, const char* literal);
bool textEquals(const Text& a, const Text& b);
bool textStartsWith(const Text& text, const char* literal);

// Turns "a" to "z" into "A" to "Z" in place and returns the result; every
// other byte stays.
Text upperCase(Text& text);
