// A 64-bit fingerprint of a byte stream, fed in pieces of any size: the
// result depends only on the bytes, never on how they were split.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int fingerprintLanes = 4;
// A fingerprint as the files carry it: 16 lowercase hexadecimal digits.
inline constexpr int fingerprintDigits = 16;

struct Fingerprint {
    // Four lanes take the 8-byte words of each 32-byte chunk in turn, so
    // their multiplications do not wait for each other.
    std::uint64_t lanes[fingerprintLanes];
    std::uint64_t length;
    // Bytes waiting to make up a whole chunk.
    unsigned char pending[8 * fingerprintLanes];
    int pendingCount;
};

void startFingerprint(Fingerprint& print);
void feedFingerprint(Fingerprint& print, const unsigned char* bytes, std::size_t count);
std::uint64_t fingerprintValue(const Fingerprint& print);

// The fingerprint of a text's bytes.
std::uint64_t fingerprintOf(const char* bytes, int length);
// Reads exactly fingerprintDigits lowercase hexadecimal digits; false for
// anything else.
bool parseFingerprint(const char* bytes, int length, std::uint64_t& value);
