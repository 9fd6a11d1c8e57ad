// The lines of the charts: twenty colours, each at 4.5 to 1 or more on the
// white plot and all far apart for normal vision, in three groups drawn
// solid, dashed and dotted. Within a group the colours stay apart also for
// the common colour-vision deficiencies (protanopia, deuteranopia,
// tritanopia); where two colours of different groups look alike to such a
// reader, their dashes tell them apart.
#pragma once

#include "support/limits.hpp"

#include <cstdint>

inline constexpr unsigned lineColors[maxPlayers] = {
    0x2244ff, 0xdd0044, 0x007744, 0x665500, 0xaa44dd, 0xdd2288, 0x8866bb, // solid
    0x0066bb, 0xdd0011, 0x228822, 0x990088, 0x667755, 0x1100ff, 0xaa5588, // dashed
    0x007799, 0xbb4400, 0xaa00ee, 0x995533, 0x5533aa, 0x664455,           // dotted
};

enum class LineDash : std::uint8_t { solid, dashed, dotted };

// The line of the empire at this place in ID order.
inline unsigned lineColor(int empire) {
    return lineColors[empire % maxPlayers];
}

inline LineDash lineDash(int empire) {
    int place = empire % maxPlayers;
    return place < 7 ? LineDash::solid : (place < 14 ? LineDash::dashed : LineDash::dotted);
}
