// ANSI colour sequences for the IBM PC colour numbers of the configuration.
#pragma once

#include "support/text.hpp"

#include <cstdint>

inline constexpr int foregroundColors = 16;
inline constexpr int backgroundColors = 9;

struct ColorPalette {
    Text foreground[foregroundColors];
    Text background[backgroundColors];
};

extern ColorPalette colorPalette;

void fillColorPalette();
// The sequence for a colour number; empty for a number without an entry
// (foreground 16 and above, background 9 and above).
Text foregroundSequence(std::uint8_t number);
Text backgroundSequence(std::uint8_t number);
