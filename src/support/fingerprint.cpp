// A 64-bit fingerprint of a byte stream: FNV-1a taken over 8-byte words in
// four independent lanes rather than over single bytes, so it runs at
// memory speed, finished with the stream's length and a final mix.
#include "support/fingerprint.hpp"

#include <cstring>

namespace {

constexpr std::uint64_t offsetBasis = 0xcbf29ce484222325u;
constexpr std::uint64_t prime = 0x100000001b3u;
// One 8-byte word for each lane: 32 bytes.
constexpr std::size_t chunk = 8 * fingerprintLanes;

// Puts the first byte lowest whatever the machine's byte order, so a stored fingerprint means the
// same everywhere, and bytes need no alignment.
std::uint64_t wordAt(const unsigned char* bytes) {
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) {
        word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return word;
}

// Lane 0 takes bytes 0 to 7 and lane 3 bytes 24 to 31.
void mixChunk(Fingerprint& print, const unsigned char* bytes) {
    for (int lane = 0; lane < fingerprintLanes; ++lane) {
        print.lanes[lane] = (print.lanes[lane] ^ wordAt(bytes + 8 * lane)) * prime;
    }
}

std::uint64_t finalMix(std::uint64_t h) {
    // Multiplication carries changes only towards higher bits; the shifts bring them back down.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53u;
    h ^= h >> 33;
    return h;
}

} // namespace

void startFingerprint(Fingerprint& print) {
    for (int lane = 0; lane < fingerprintLanes; ++lane) {
        // Different starts keep lanes fed the same words from holding the same state.
        print.lanes[lane] = offsetBasis + static_cast<std::uint64_t>(lane);
    }
    print.length = 0;
    print.pendingCount = 0;
}

// Between calls pending holds fewer than 32 bytes. Fed 20 bytes and then 20 more, the second call
// uses 12 to complete the chunk and leaves 8 pending.
void feedFingerprint(Fingerprint& print, const unsigned char* bytes, std::size_t count) {
    print.length += count;
    if (print.pendingCount != 0) {
        std::size_t take = chunk - static_cast<std::size_t>(print.pendingCount);
        take = take < count ? take : count;
        std::memcpy(print.pending + print.pendingCount, bytes, take);
        print.pendingCount += static_cast<int>(take);
        bytes += take;
        count -= take;
        // Must return here: the copy at the end would overwrite the bytes still waiting.
        if (print.pendingCount < static_cast<int>(chunk)) {
            return;
        }
        mixChunk(print, print.pending);
        print.pendingCount = 0;
    }
    for (; count >= chunk; count -= chunk, bytes += chunk) {
        mixChunk(print, bytes);
    }
    std::memcpy(print.pending, bytes, count);
    print.pendingCount = static_cast<int>(count);
}

std::uint64_t fingerprintValue(const Fingerprint& print) {
    // The tail, zero-padded to a chunk, then the lanes and the length.
    unsigned char tail[chunk] = {};
    std::memcpy(tail, print.pending, static_cast<std::size_t>(print.pendingCount));
    // Mixes into a copy, so the caller's print is unchanged and can be fed further.
    Fingerprint last = print;
    mixChunk(last, tail);
    // Padding makes a text and the same text with a zero byte added look alike within a chunk; the
    // length tells them apart.
    std::uint64_t h = last.length * prime;
    for (int lane = 0; lane < fingerprintLanes; ++lane) {
        // Multiplying between lanes makes their order count.
        h = (h ^ finalMix(last.lanes[lane])) * prime;
    }
    return finalMix(h);
}

std::uint64_t fingerprintOf(const char* bytes, int length) {
    Fingerprint print;
    startFingerprint(print);
    feedFingerprint(print, reinterpret_cast<const unsigned char*>(bytes), static_cast<std::size_t>(length));
    return fingerprintValue(print);
}

// On false, value is untouched for a wrong length but holds 0 or the digits read so far after a
// bad character.
bool parseFingerprint(const char* bytes, int length, std::uint64_t& value) {
    if (length != fingerprintDigits) {
        return false;
    }
    value = 0;
    for (int i = 0; i < length; ++i) {
        char c = bytes[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return false;
        }
        // Sixteen digits of 4 bits fill the 64 bits exactly, so nothing is shifted out.
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}
