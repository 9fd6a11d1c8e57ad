// The colours of the charts' lines: ten that stay apart for the common
// colour-vision deficiencies (protanopia, deuteranopia, tritanopia as well
// as normal vision) and read at 4.5 to 1 on the white plot; the second ten
// lines take the same colours dashed.
#pragma once

#include "support/limits.hpp"

inline constexpr int paletteColors = 10;
inline constexpr unsigned lineColors[paletteColors] = {
    0x2211ee, 0xdd1100, 0x118822, 0x000000, 0xaa3388, 0x0066ff, 0x881199, 0x555544, 0xdd0066, 0x7700bb,
};

// The line of the empire at this place in ID order.
inline unsigned lineColor(int empire) {
    return lineColors[empire % paletteColors];
}

inline bool dashedLine(int empire) {
    return empire / paletteColors % 2 == 1;
}
