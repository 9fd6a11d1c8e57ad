// Fixed-capacity byte text: at most 255 bytes, every append keeps the first 255.
#include "support/text.hpp"

#include <charconv>
#include <cstring>

// Builds, formats, compares and shortens byte texts. The functions that grow a Text go through the
// header's appends, which clamp at the capacity, except for a shortcut in appendNumber that checks
// the room itself. Numbers are written backwards into a small buffer whose used end is then
// copied.
Text textOf(const char* literal) {
    Text text;
    text.length = 0;
    appendLiteral(text, literal);
    return text;
}

int formatDecimal(std::int64_t value, char (&digits)[decimalCapacity]) {
    // From the last digit back; the lowest value's 19 digits and its sign fit.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int at = decimalCapacity;
    // The loop runs at least once, so 0 still gives one digit. For -45 the digits land at 19 and
    // 18, the sign at 17, and 17 is returned.
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        digits[--at] = '-';
    }
    return at;
}

void formatHex(std::uint64_t value, int count, char* out) {
    // The low count digits, with leading zeros.
    constexpr int allDigits = 16;
    // A shift by 64 bits would be undefined, so 16 or more digits skip the mask. With count 2,
    // 0x1A5 keeps 0xA5.
    std::uint64_t kept = count >= allDigits ? value : value & ((std::uint64_t{1} << (4 * count)) - 1);
    char text[allDigits];
    int length = static_cast<int>(std::to_chars(text, text + sizeof text, kept, 16).ptr - text);
    std::memset(out, '0', static_cast<std::size_t>(count - length));
    std::memcpy(out + count - length, text, static_cast<std::size_t>(length));
}

void appendNumber(Text& text, std::int64_t value, int width) {
    char digits[decimalCapacity];
    int start = formatDecimal(value, digits);
    int count = decimalCapacity - start;
    int pad = width > count ? width - count : 0;
    // The blanks take 8 bytes whatever pad is, so the room is tested for 8 and not for pad. Width
    // 6 and -45 give pad 3: the digits cover bytes 3 to 5 and the length grows by 6, leaving the
    // spare blanks outside the text.
    if (pad <= 8 && text.length + 8 + count <= maxText) {
        // The usual case, with room to spare: eight blanks stored at once,
        // the digits over the ones not wanted.
        char* out = text.bytes + text.length;
        __builtin_memcpy(out, "        ", 8);
        copyBytes(out + pad, digits + start, count);
        text.length += pad + count;
        return;
    }
    // Near the capacity, or with a wide pad, the clamping appends cut what does not fit.
    appendRepeated(text, ' ', pad);
    appendBytes(text, digits + start, count);
}

bool textEquals(const Text& text, const char* literal) {
    std::size_t size = std::strlen(literal);
    return static_cast<std::size_t>(text.length) == size && std::memcmp(text.bytes, literal, size) == 0;
}

bool textEquals(const Text& a, const Text& b) {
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
    // Overflow sets fault, and "12a" stops before the end. Both return false, but "12a" has by
    // then set value to 12, so use value only after true.
    auto [stop, fault] = std::from_chars(bytes, bytes + length, value);
    return fault == std::errc() && stop == bytes + length;
}

Text shortenedInMiddle(const Text& text, int room) {
    constexpr char ellipsis[] = "\xE2\x80\xA6";
    constexpr int ellipsisLength = sizeof ellipsis - 1;
    if (text.length <= room) {
        return text;
    }
    Text shortened = textOf(ellipsis);
    // Room 10 leaves 7 bytes beside the 3-byte ellipsis: 3 from the start, 4 from the end. With
    // room 3 or less the ellipsis stands alone.
    if (room > ellipsisLength) {
        int head = (room - ellipsisLength) / 2;
        int tail = room - ellipsisLength - head;
        clearText(shortened);
        appendBytes(shortened, text.bytes, head);
        appendLiteral(shortened, ellipsis);
        appendBytes(shortened, text.bytes + text.length - tail, tail);
    }
    return shortened;
}

int lengthWithoutTrailingBlanks(const Text& name) {
    int length = name.length;
    while (length > 0 && name.bytes[length - 1] == ' ') {
        --length;
    }
    return length;
}
