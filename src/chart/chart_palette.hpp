// The lines of the charts: twenty colours in three groups drawn solid,
// dashed and dotted, all far apart for normal vision; within a group the
// colours stay apart also for the common colour-vision deficiencies
// (protanopia, deuteranopia, tritanopia), and where two colours of
// different groups look alike to such a reader, their dashes tell them
// apart. One set for a dark page (each at 3.3 to 1 or more on the PC's dark
// blue, and so on black), one for a light page (each at 4.5 to 1 or more on
// white); a colour that still reads below 3 to 1 on the page's own
// background is moved towards white or black until it reads.
#pragma once

#include "support/limits.hpp"

#include <cstdint>

inline constexpr unsigned lightLineColors[maxPlayers] = {
    0x44bbee, 0xee22aa, 0x66ff44, 0xff0000, 0xeebb99, 0xeeddff, 0x889988, // solid
    0x6699ff, 0xee3377, 0x22aa44, 0xddcc55, 0x66eecc, 0x7788bb, 0xddeeaa, // dashed
    0xff8844, 0xdd77dd, 0x11aaaa, 0xaaff77, 0x00ffaa, 0xeeee11,           // dotted
};

inline constexpr unsigned darkLineColors[maxPlayers] = {
    0x2244ff, 0xdd0044, 0x007744, 0x665500, 0xaa44dd, 0xdd2288, 0x8866bb, // solid
    0x0066bb, 0xdd0011, 0x228822, 0x990088, 0x667755, 0x1100ff, 0xaa5588, // dashed
    0x007799, 0xbb4400, 0xaa00ee, 0x995533, 0x5533aa, 0x664455,           // dotted
};

enum class LineDash : std::uint8_t { solid, dashed, dotted };

// The line of the empire at this place in ID order, on a page of this
// background colour.
unsigned lineColor(int empire, unsigned ground);

inline LineDash lineDash(int empire) {
    int place = empire % maxPlayers;
    return place < 7 ? LineDash::solid : (place < 14 ? LineDash::dashed : LineDash::dotted);
}

// WCAG's contrast ratio of two colours ("#rrggbb" as 0xrrggbb), 1 to 21.
double contrastRatio(unsigned a, unsigned b);
