// A 64-bit fingerprint of a byte stream, fed in pieces of any size: the
// result depends only on the bytes, never on how they were split.
#pragma once

#include <cstddef>
#include <cstdint>

struct Fingerprint {
    std::uint64_t hash;
    std::uint64_t length;
    // Bytes waiting to make up a whole 8-byte word.
    std::uint64_t pendingWord;
    int pendingCount;
};

void startFingerprint(Fingerprint& print);
void feedFingerprint(Fingerprint& print, const unsigned char* bytes, std::size_t count);
std::uint64_t fingerprintValue(const Fingerprint& print);
