// The lines' colours, as they read on the page's background.
#include "chart/chart_palette.hpp"

namespace {

// x^2.4 for x in 0..1, as the fifth root of x^12, halving the interval
// (the program needs no maths library).
double power24(double x) {
    double x2 = x * x;
    double x4 = x2 * x2;
    double x12 = x4 * x4 * x4;
    double low = 0.0;
    double high = 1.0;
    for (int i = 0; i < 60; ++i) {
        double middle = (low + high) / 2;
        double fifth = middle * middle * middle * middle * middle;
        (fifth < x12 ? low : high) = middle;
    }
    return (low + high) / 2;
}

// The linear light of a channel, as WCAG's relative luminance takes it.
double linearChannel(unsigned level) {
    double c = level / 255.0;
    return c <= 0.04045 ? c / 12.92 : power24((c + 0.055) / 1.055);
}

double luminance(unsigned rgb) {
    return 0.2126 * linearChannel((rgb >> 16) & 0xFF) + 0.7152 * linearChannel((rgb >> 8) & 0xFF) +
           0.0722 * linearChannel(rgb & 0xFF);
}

// Each channel an eighth of the way on towards target's (0 or 255).
unsigned stepTowards(unsigned rgb, unsigned target) {
    unsigned moved = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        unsigned channel = (rgb >> shift) & 0xFF;
        unsigned next = target > channel ? channel + (target - channel + 7) / 8 : channel - (channel + 7) / 8;
        moved |= next << shift;
    }
    return moved;
}

} // namespace

double contrastRatio(unsigned a, unsigned b) {
    double la = luminance(a) + 0.05;
    double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

unsigned lineColor(int empire, unsigned ground) {
    bool dark = contrastRatio(0xFFFFFF, ground) >= contrastRatio(0x000000, ground);
    int place = empire % maxPlayers;
    unsigned color = dark ? lightLineColors[place] : darkLineColors[place];
    // A little over 3 to 1, so that rounding in a browser keeps it there.
    for (int step = 0; step < 64 && contrastRatio(color, ground) < 3.05; ++step) {
        color = stepTowards(color, dark ? 0xFF : 0x00);
    }
    return color;
}
