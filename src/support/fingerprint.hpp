// A 64-bit fingerprint of a byte stream, fed in pieces of any size: the
// result depends only on the bytes, never on how they were split.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int fingerprintLanes = 4;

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
