// Code page 437, the character set of the reports, as UTF-8.
#include "support/code_page.hpp"

#include <cstdint>

namespace {

// Unicode code points of the bytes 128 to 255.
constexpr std::uint16_t upperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

} // namespace

unsigned cp437CodePoint(unsigned char c) {
    // The table starts at byte 128, so byte 0x80 reads entry 0, 0x00C7.
    return c < 128 ? c : upperHalf[c - 128];
}

// Three bytes are enough because the table's code points are 16 bits wide. No terminator is
// written; the caller must use the returned length.
int cp437ToUtf8(unsigned char c, char (&out)[3]) {
    if (c < 128) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    unsigned point = upperHalf[c - 128];
    // Below 0x800 eleven bits suffice: byte 0x80 is 0x00C7 and becomes C3 87.
    if (point < 0x800) {
        out[0] = static_cast<char>(0xC0 | (point >> 6));
        out[1] = static_cast<char>(0x80 | (point & 0x3F));
        return 2;
    }
    // The point is cut into 4, 6 and 6 bits: byte 0xB0 is 0x2591 and becomes E2 96 91.
    out[0] = static_cast<char>(0xE0 | (point >> 12));
    out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (point & 0x3F));
    return 3;
}

int toShownUtf8(const char* bytes, int count, char* out, int capacity) {
    int length = 0;
    for (int i = 0; i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        char utf8[3];
        // The comma expression stores the "?" and yields its length, 1.
        int size = c < 32 || c == 127 ? (utf8[0] = '?', 1) : cp437ToUtf8(c, utf8);
        // Stops at the first character that does not fit, even if a shorter one follows, so the
        // output is a prefix of the text and no sequence is cut.
        if (length + size > capacity) {
            break;
        }
        for (int k = 0; k < size; ++k) {
            out[length++] = utf8[k];
        }
    }
    return length;
}

namespace {

// The byte of a code point, or "?" when the code page lacks it.
char cp437ByteOf(unsigned point) {
    if (point < 128) {
        return static_cast<char>(point);
    }
    // A point found at entry i is byte 128 + i, the inverse of the lookup in cp437CodePoint.
    for (int i = 0; i < 128; ++i) {
        if (upperHalf[i] == point) {
            return static_cast<char>(128 + i);
        }
    }
    return '?';
}

} // namespace

// Undoes toShownUtf8 except for control bytes, which stay "?". For example C3 87 gives 3 << 6 | 7
// = 0xC7, which is byte 0x80.
int fromShownUtf8(const char* bytes, int count, char* out, int capacity) {
    int length = 0;
    int i = 0;
    while (i < count && length < capacity) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        // Size 0 marks a continuation byte (0x80 to 0xBF) standing where a character should start.
        int size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        unsigned point = size == 1   ? lead
                         : size == 2 ? lead & 0x1Fu
                         : size == 3 ? lead & 0x0Fu
                                     : lead & 0x07u;
        // A sequence that would run past count is broken; testing this first keeps the loop below
        // from reading beyond the input.
        bool whole = size > 0 && i + size <= count;
        for (int k = 1; k < size && whole; ++k) {
            unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            whole = (next & 0xC0) == 0x80;
            point = point << 6 | (next & 0x3Fu);
        }
        // Each pass writes exactly one byte, so the loop's length < capacity is the only room
        // check needed.
        out[length++] = whole ? cp437ByteOf(point) : '?';
        // After a broken sequence only its lead is skipped, so the byte that broke it is read
        // afresh: E2 41 gives "?A".
        i += whole ? size : 1;
    }
    return length;
}
