// Bytes taken eight at a time: line ends, control bytes, blanks and digits
// found with a few operations on a 64-bit word rather than one test a
// byte. Each test is exact for every byte of the word (no carry or borrow
// runs from one byte into the next), so a flag always names a byte that
// holds what is looked for.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");

inline constexpr std::uint64_t eachByte = 0x0101010101010101u;
inline constexpr std::uint64_t highBits = 0x8080808080808080u;

// Eight bytes from memory; the byte at bytes[0] is the word's lowest.
inline std::uint64_t loadWord(const void* bytes) {
    std::uint64_t word;
    __builtin_memcpy(&word, bytes, sizeof word);
    return word;
}

// The high bit of every byte of the word below 32 (the control bytes:
// CR, LF, Ctrl-Z and tab among them).
inline std::uint64_t controlBytes(std::uint64_t word) {
    return ~(((word & ~highBits) + 0x60 * eachByte) | word) & highBits;
}

// The high bit of every byte of the word that is 0.
inline std::uint64_t zeroBytes(std::uint64_t word) {
    return ~(((word & ~highBits) + 0x7F * eachByte) | word) & highBits;
}

// The high bit of every byte of the word equal to c.
inline std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char c) {
    return zeroBytes(word ^ (c * eachByte));
}

// Where the first flagged byte is: 0 to 7, for flags that are not 0.
inline int firstFlagged(std::uint64_t flags) {
    return std::countr_zero(flags) / 8;
}

// Whether the two runs of length bytes are the same; names of 8 to 24
// bytes are compared as two or three words.
inline bool sameBytes(const char* a, const char* b, int length) {
    if (length < 8 || length > 24) {
        return std::memcmp(a, b, static_cast<std::size_t>(length)) == 0;
    }
    std::uint64_t differ =
        (loadWord(a) ^ loadWord(b)) | (loadWord(a + length - 8) ^ loadWord(b + length - 8));
    if (length > 16) {
        differ |= loadWord(a + 8) ^ loadWord(b + 8);
    }
    return differ == 0;
}

// Where the first byte below 32 lies among count bytes, or count when there
// is none: sixteen bytes a step, as two words.
inline int firstControlByteByWords(const unsigned char* bytes, int count) {
    int at = 0;
    for (; at + 16 <= count; at += 16) {
        std::uint64_t low = controlBytes(loadWord(bytes + at));
        std::uint64_t high = controlBytes(loadWord(bytes + at + 8));
        if ((low | high) != 0) {
            return low != 0 ? at + firstFlagged(low) : at + 8 + firstFlagged(high);
        }
    }
    for (; at < count && bytes[at] >= 32; ++at) {
    }
    return at;
}

#if defined(__SSE2__)
// The same with the vector unit every x86-64 has: a byte is below 32 when
// the lesser of it and 31 is itself. A line's first 16 bytes are looked at
// alone, so a short line costs one step; then 64 at a time.
inline unsigned controlMask(const unsigned char* bytes) {
    const __m128i limit = _mm_set1_epi8(31);
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chunk, limit), chunk)));
}

inline int firstControlByte(const unsigned char* bytes, int count) {
    int at = 0;
    if (count >= 16) {
        unsigned found = controlMask(bytes);
        if (found != 0) {
            return std::countr_zero(found);
        }
        at = 16;
    }
    for (; at + 64 <= count; at += 64) {
        std::uint64_t found = controlMask(bytes + at) | std::uint64_t{controlMask(bytes + at + 16)} << 16 |
                              std::uint64_t{controlMask(bytes + at + 32)} << 32 |
                              std::uint64_t{controlMask(bytes + at + 48)} << 48;
        if (found != 0) {
            return at + std::countr_zero(found);
        }
    }
    for (; at + 16 <= count; at += 16) {
        unsigned found = controlMask(bytes + at);
        if (found != 0) {
            return at + std::countr_zero(found);
        }
    }
    // Fewer than 16 left: the buffer's last bytes, one at a time.
    for (; at < count && bytes[at] >= 32; ++at) {
    }
    return at;
}
#else
inline int firstControlByte(const unsigned char* bytes, int count) {
    return firstControlByteByWords(bytes, count);
}
#endif

// A field of 1 to 8 bytes that holds blanks and then decimal digits, as the
// game right-aligns its numbers (all blanks read as 0): true with its
// value. False for anything else, to be read by the full rules. Reads the 8
// bytes that end where the field ends, so at least 8 - width bytes before
// the field must be readable.
inline bool alignedDigits(const char* field, int width, std::uint32_t& value) {
    std::uint64_t word = loadWord(field + width - 8);
    // The bytes before the field count as blanks.
    std::uint64_t before = (std::uint64_t{1} << (8 * (8 - width))) - 1;
    word = (word & ~before) | (0x20 * eachByte & before);
    std::uint64_t blanks = bytesEqualTo(word, ' ');
    std::uint64_t others = ~blanks & highBits;
    // Every blank lies before the first other byte.
    if (others != 0 && blanks >= (others & (0 - others))) {
        return false;
    }
    // Blanks become '0', which leaves the value as it is; then every byte
    // must be a digit: 3 in its high half, at most 9 in its low half.
    word += (blanks >> 7) * 0x10;
    if ((word & 0xF0 * eachByte) != 0x30 * eachByte ||
        (((word & 0x0F * eachByte) + 0x06 * eachByte) & 0xF0 * eachByte) != 0) {
        return false;
    }
    // The digits, the first the most significant, joined pairwise: one-digit
    // numbers into numbers of two digits, of four, of eight. A narrow field
    // takes only the steps its digits need (its width is known where it is
    // read, so the others fall away).
    std::uint64_t digits = word - 0x30 * eachByte;
    if (width <= 2) {
        value = static_cast<std::uint32_t>((digits >> 48 & 0xFF) * 10 + (digits >> 56));
        return true;
    }
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFu;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFu;
    if (width <= 4) {
        value = static_cast<std::uint32_t>(digits >> 32);
        return true;
    }
    digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFu;
    value = static_cast<std::uint32_t>(digits);
    return true;
}
