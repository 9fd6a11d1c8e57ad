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

extern ColorPalette colorPalette;

void fillColorPalette();
// The sequence for a colour number; empty for a number without an entry
// (foreground 16 and above, background 9 and above).
const ColorSequence& foregroundSequence(std::uint8_t number);
const ColorSequence& backgroundSequence(std::uint8_t number);
