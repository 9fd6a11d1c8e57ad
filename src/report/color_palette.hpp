// ANSI colour sequences for the IBM PC colour numbers of the configuration.
#pragma once

#include <cstdint>

inline constexpr int foregroundColors = 16;
inline constexpr int backgroundColors = 9;

// One escape sequence, at most "ESC[1;37m".
struct ColorSequence {
    std::uint8_t length;
    char bytes[7];
};

struct ColorPalette {
    ColorSequence foreground[foregroundColors];
    ColorSequence background[backgroundColors];
};

// Both sequences of a colour pair, foreground first, as one piece.
struct PairSequence {
    std::uint8_t length;
    char bytes[15];
};

extern ColorPalette colorPalette;

void fillColorPalette();
// The sequence for a colour number; empty for a number without an entry
// (foreground 16 and above, background 9 and above).
const ColorSequence& foregroundSequence(std::uint8_t number);
const ColorSequence& backgroundSequence(std::uint8_t number);
// The foreground sequence, then the background sequence, of a pair.
const PairSequence& pairSequence(std::uint8_t foreground, std::uint8_t background);
