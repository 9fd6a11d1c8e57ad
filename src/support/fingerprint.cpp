// A 64-bit fingerprint of a byte stream: FNV-1a taken over 8-byte words
// rather than single bytes, so it runs at memory speed, finished with the
// stream's length and a final mix.
#include "support/fingerprint.hpp"

namespace {

constexpr std::uint64_t offsetBasis = 0xcbf29ce484222325u;
constexpr std::uint64_t prime = 0x100000001b3u;

void mixWord(Fingerprint& print, std::uint64_t word) {
    print.hash = (print.hash ^ word) * prime;
    // FNV's multiply moves bits only upwards; fold the high half back so
    // every input bit reaches the low bits too.
    print.hash ^= print.hash >> 29;
}

} // namespace

void startFingerprint(Fingerprint& print) {
    print.hash = offsetBasis;
    print.length = 0;
    print.pendingWord = 0;
    print.pendingCount = 0;
}

void feedFingerprint(Fingerprint& print, const unsigned char* bytes, std::size_t count) {
    print.length += count;
    while (count > 0 && print.pendingCount != 0) {
        print.pendingWord |= static_cast<std::uint64_t>(*bytes++) << (8 * print.pendingCount);
        --count;
        if (++print.pendingCount == 8) {
            mixWord(print, print.pendingWord);
            print.pendingWord = 0;
            print.pendingCount = 0;
        }
    }
    for (; count >= 8; count -= 8, bytes += 8) {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i) {
            word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        }
        mixWord(print, word);
    }
    for (; count > 0; --count) {
        print.pendingWord |= static_cast<std::uint64_t>(*bytes++) << (8 * print.pendingCount);
        ++print.pendingCount;
    }
}

std::uint64_t fingerprintValue(const Fingerprint& print) {
    Fingerprint last = print;
    if (last.pendingCount != 0) {
        mixWord(last, last.pendingWord);
    }
    mixWord(last, last.length);
    std::uint64_t h = last.hash;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 33;
    return h;
}
