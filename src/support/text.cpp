// Fixed-capacity byte text: at most 255 bytes, every append keeps the first 255.
#include "support/text.hpp"

#include <charconv>
#include <cstring>

// Builds, formats, compares and shortens Text values, whose length alone says how many bytes
// count, with no NUL at the end. The number writers share one path: magnitudeOf drops the sign,
// decimalLength counts the digits, and putDigits fills them in backwards from an end worked out
// from that count. appendNumber does this inside the text itself and turns to the clipping appends
// only when the result would pass maxText.
Text textOf(const char* literal) {
    Text text;
    text.length = 0;
    appendLiteral(text, literal);
    return text;
}

namespace {

// Every two-digit run, "00" to "99": numbers are written two digits a step.
constexpr char digitPairs[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Negates in unsigned arithmetic, because the lowest 64-bit value has no positive counterpart:
// -9223372036854775808 gives 9223372036854775808 without signed overflow.
std::uint64_t magnitudeOf(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

int decimalLength(std::uint64_t magnitude) {
    // Most numbers of the tables and files have few digits.
    if (magnitude < 100) {
        return magnitude < 10 ? 1 : 2;
    }
    int length = 3;
    // bound is 10 to the power of length, so 1000 makes length 4. The test for 20 comes first
    // because the next bound, 10 to the 20th, no longer fits 64 bits and would have wrapped.
    for (std::uint64_t bound = 1000; length < 20 && magnitude >= bound; bound *= 10) {
        ++length;
    }
    return length;
}

// The digits of magnitude, written backwards so that they end at end.
void putDigits(char* end, std::uint64_t magnitude) {
    // 12345 puts down "45", then "23", and leaves 1 for the single digit below.
    while (magnitude >= 100) {
        std::uint64_t pair = magnitude % 100;
        magnitude /= 100;
        end -= 2;
        __builtin_memcpy(end, digitPairs + 2 * pair, 2);
    }
    if (magnitude >= 10) {
        __builtin_memcpy(end - 2, digitPairs + 2 * magnitude, 2);
    } else {
        end[-1] = static_cast<char>('0' + magnitude);
    }
}

} // namespace

int formatDecimal(std::int64_t value, char (&digits)[decimalCapacity]) {
    // The lowest value's 19 digits and its sign fit.
    std::uint64_t magnitude = magnitudeOf(value);
    // For -42 the digits start at 18 and the sign then takes 17; the bytes before the returned
    // place stay unset.
    int at = decimalCapacity - decimalLength(magnitude);
    putDigits(digits + decimalCapacity, magnitude);
    if (value < 0) {
        digits[--at] = '-';
    }
    return at;
}

int putDecimal(char* out, std::int64_t value) {
    std::uint64_t magnitude = magnitudeOf(value);
    int count = decimalLength(magnitude) + (value < 0 ? 1 : 0);
    // For a value of zero or more, count covers the digits alone, so the first digit overwrites
    // this sign.
    out[0] = '-';
    putDigits(out + count, magnitude);
    return count;
}

void formatHex(std::uint64_t value, int count, char* out) {
    // The low count digits, with leading zeros.
    constexpr int allDigits = 16;
    // A shift by all 64 bits is undefined, so 16 digits take the value whole. With count 2, 0x1AB
    // is masked to 0xAB.
    std::uint64_t kept = count >= allDigits ? value : value & ((std::uint64_t{1} << (4 * count)) - 1);
    char text[allDigits];
    int length = static_cast<int>(std::to_chars(text, text + sizeof text, kept, 16).ptr - text);
    // count must be at least 1: to_chars writes "0" even for zero, so length is never 0.
    std::memset(out, '0', static_cast<std::size_t>(count - length));
    std::memcpy(out + count - length, text, static_cast<std::size_t>(length));
}

namespace {

// A number that meets the 255-byte cap: as much as fits.
[[gnu::noinline]] void appendNumberCut(Text& text, std::int64_t value, int pad) {
    char digits[decimalCapacity];
    int start = formatDecimal(value, digits);
    // The appends clip at the cap, so the leading digits survive: at length 254, 12 with no
    // padding adds only "1".
    appendRepeated(text, ' ', pad);
    appendBytes(text, digits + start, decimalCapacity - start);
}

} // namespace

void appendNumber(Text& text, std::int64_t value, int width) {
    std::uint64_t magnitude = magnitudeOf(value);
    int count = decimalLength(magnitude) + (value < 0 ? 1 : 0);
    int pad = width > count ? width - count : 0;
    if (text.length + pad + count > maxText) {
        appendNumberCut(text, value, pad);
        return;
    }
    // Written in place: the blanks, the sign (which the digits cover when
    // there is none), the digits.
    char* out = text.bytes + text.length;
    // Eight blanks go out whatever pad is, so the room test is for eight; those past pad are
    // overwritten by the number or lie beyond the new length.
    if (pad <= 8 && text.length + 8 <= maxText) {
        __builtin_memcpy(out, "        ", 8);
    } else {
        fillBytes(out, ' ', pad);
    }
    out[pad] = '-';
    putDigits(out + pad + count, magnitude);
    text.length += pad + count;
}

bool textEquals(const Text& text, const char* literal) {
    std::size_t size = std::strlen(literal);
    return static_cast<std::size_t>(text.length) == size && std::memcmp(text.bytes, literal, size) == 0;
}

bool textEquals(const Text& a, const Text& b) {
    // Bytes past length are leftovers and take no part.
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, static_cast<std::size_t>(a.length)) == 0;
}

Text upperCase(Text& text) {
    for (int i = 0; i < text.length; ++i) {
        if (text.bytes[i] >= 'a' && text.bytes[i] <= 'z') {
            text.bytes[i] = static_cast<char>(text.bytes[i] - 'a' + 'A');
        }
    }
    return text;
}

bool parseDigits(const char* bytes, int length, int maxDigits, std::uint64_t& value) {
    if (length == 0 || length > maxDigits || bytes[0] < '0' || bytes[0] > '9') {
        return false;
    }
    auto [stop, fault] = std::from_chars(bytes, bytes + length, value);
    // Digits that overflow 64 bits set fault, and "12x" stops early. In the latter case value has
    // already become 12, so callers must go by the result.
    return fault == std::errc() && stop == bytes + length;
}

Text shortenedInMiddle(const Text& text, int room) {
    constexpr char ellipsis[] = "\xE2\x80\xA6";
    constexpr int ellipsisLength = sizeof ellipsis - 1;
    if (text.length <= room) {
        return text;
    }
    // A room of three bytes or less leaves the ellipsis alone.
    Text shortened = textOf(ellipsis);
    if (room > ellipsisLength) {
        // The ellipsis takes three bytes of the room: with room 10, head is 3 and tail 4, the odd
        // byte going to the end.
        int head = (room - ellipsisLength) / 2;
        int tail = room - ellipsisLength - head;
        clearText(shortened);
        appendBytes(shortened, text.bytes, head);
        appendLiteral(shortened, ellipsis);
        appendBytes(shortened, text.bytes + text.length - tail, tail);
    }
    return shortened;
}

// Leaves the text as it is; one made only of blanks gives 0.
int lengthWithoutTrailingBlanks(const Text& name) {
    int length = name.length;
    while (length > 0 && name.bytes[length - 1] == ' ') {
        --length;
    }
    return length;
}
