// ANSI colour sequences for the IBM PC colour numbers of the configuration.
#include "report/color_palette.hpp"

#include <cstring>

ColorPalette colorPalette;

namespace {

// Pairs of table entries, each joined when first asked for (a run uses six
// of them); numbers without an entry join nothing from that side.
PairSequence pairs[foregroundColors + 1][backgroundColors + 1];
bool joined[foregroundColors + 1][backgroundColors + 1];

} // namespace

namespace {

// The PC numbers colours black, blue, green, cyan, red, magenta, brown,
// grey; ANSI numbers them black, red, green, yellow, blue, magenta, cyan,
// white.
constexpr char ansiColorDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

constexpr ColorSequence noSequence = {0, {}};

ColorSequence sequence(const char* start, char digit) {
    ColorSequence made = {};
    std::size_t length = std::strlen(start);
    std::memcpy(made.bytes, start, length);
    made.bytes[length] = digit;
    made.bytes[length + 1] = 'm';
    made.length = static_cast<std::uint8_t>(length + 2);
    return made;
}

} // namespace

void fillColorPalette() {
    for (int number = 0; number < foregroundColors; ++number) {
        // 0 to 7 reset every attribute first; 8 to 15 add bold for the bright form.
        colorPalette.foreground[number] =
            sequence(number < 8 ? "\x1b[0;3" : "\x1b[1;3", ansiColorDigit[number % 8]);
    }
    for (int number = 0; number < backgroundColors; ++number) {
        // Background 8 repeats background 7.
        colorPalette.background[number] = sequence("\x1b[4", ansiColorDigit[number < 8 ? number : 7]);
    }
    std::memset(joined, 0, sizeof joined);
}

const PairSequence& pairSequence(std::uint8_t foreground, std::uint8_t background) {
    int fore = foreground < foregroundColors ? foreground : foregroundColors;
    int back = background < backgroundColors ? background : backgroundColors;
    PairSequence& pair = pairs[fore][back];
    if (!joined[fore][back]) {
        const ColorSequence& first = fore < foregroundColors ? colorPalette.foreground[fore] : noSequence;
        const ColorSequence& second = back < backgroundColors ? colorPalette.background[back] : noSequence;
        std::memcpy(pair.bytes, first.bytes, first.length);
        std::memcpy(pair.bytes + first.length, second.bytes, second.length);
        pair.length = static_cast<std::uint8_t>(first.length + second.length);
        joined[fore][back] = true;
    }
    return pair;
}

const ColorSequence& foregroundSequence(std::uint8_t number) {
    return number < foregroundColors ? colorPalette.foreground[number] : noSequence;
}

const ColorSequence& backgroundSequence(std::uint8_t number) {
    return number < backgroundColors ? colorPalette.background[number] : noSequence;
}
