// The listing's fingerprint: the same for the same bytes however they are
// read, different when any byte differs.
#include "support/fingerprint.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks that a fingerprint depends on the byte sequence alone, by running start, feed and value
// in that order over the same bytes cut in different ways, and over inputs that differ slightly. A
// piece is cut down to the bytes still left, so the offset cannot pass the end, and the last feed
// takes whatever remains, possibly nothing.
std::uint64_t printOf(const std::string& bytes, const std::vector<std::size_t>& pieces) {
    Fingerprint print;
    startFingerprint(print);
    std::size_t at = 0;
    for (std::size_t piece : pieces) {
        std::size_t take = piece < bytes.size() - at ? piece : bytes.size() - at;
        feedFingerprint(print, reinterpret_cast<const unsigned char*>(bytes.data() + at), take);
        at += take;
    }
    feedFingerprint(print, reinterpret_cast<const unsigned char*>(bytes.data() + at), bytes.size() - at);
    return fingerprintValue(print);
}

TEST(Fingerprint, DependsOnTheBytesNotOnHowTheyAreRead) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        bytes += static_cast<char>(i * 7 % 251);
    }
    const std::uint64_t whole = printOf(bytes, {});
    // Cuts below, on and across multiples of 32 bytes: {33, 500} feeds 33, 500 and then 467 bytes,
    // and {0, 0, 3} begins with two empty feeds.
    const std::vector<std::vector<std::size_t>> splits = {
        {1}, {7, 1, 31}, {8, 8, 16}, {32, 32}, {33, 500}, {999}, {0, 0, 3},
    };
    for (const auto& split : splits) {
        EXPECT_EQ(printOf(bytes, split), whole) << split.size();
    }
}

TEST(Fingerprint, EveryByteAndTheLengthCount) {
    std::string base(100, 'a');
    // A fingerprint already in the set makes insert report false, so an input is compared with
    // those before it and not just with the base.
    std::set<std::uint64_t> seen = {printOf(base, {})};
    for (std::size_t at : {0u, 7u, 31u, 32u, 63u, 99u}) {
        std::string changed = base;
        changed[at] = 'b';
        EXPECT_TRUE(seen.insert(printOf(changed, {})).second) << at;
    }
    // Lengths that pad to the same chunk with zero bytes still differ.
    for (std::size_t length : {0u, 1u, 2u, 31u, 32u}) {
        EXPECT_TRUE(seen.insert(printOf(std::string(length, '\0'), {})).second) << length;
    }
}

} // namespace
