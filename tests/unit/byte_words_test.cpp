// Bytes taken eight at a time: each word test against the byte it stands for.
#include "support/byte_words.hpp"

#include "roster/score_listing.hpp"

#include "harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Where the first byte below 32 is, found one byte at a time.
int firstControlByteOneByOne(const std::string& bytes) {
    int at = 0;
    while (at < static_cast<int>(bytes.size()) &&
           static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)]) >= 32) {
        ++at;
    }
    return at;
}

TEST(ByteWords, FindTheFirstControlByteWhereverItLies) {
    const unsigned char controls[] = {0, 9, 10, 13, 26, 31};
    const unsigned char others[] = {32, 127, 128, 160, 255, 'a'};
    std::vector<int> lengths;
    for (int length = 0; length <= 40; ++length) {
        lengths.push_back(length);
    }
    // Past the first 16 bytes the scan takes 64 at a time, then 16.
    for (int length : {63, 64, 65, 79, 80, 81, 95, 96, 97, 127, 128, 129, 143, 144, 145, 150}) {
        lengths.push_back(length);
    }
    for (int length : lengths) {
        for (unsigned char other : others) {
            std::string bytes(static_cast<std::size_t>(length), static_cast<char>(other));
            for (int at = -1; at < length; ++at) {
                for (unsigned char control : controls) {
                    std::string line = bytes;
                    if (at >= 0) {
                        line[static_cast<std::size_t>(at)] = static_cast<char>(control);
                        // A second one after it is never the first.
                        if (at + 3 < length) {
                            line[static_cast<std::size_t>(at + 3)] = '\n';
                        }
                    }
                    const auto* start = reinterpret_cast<const unsigned char*>(line.data());
                    int expected = firstControlByteOneByOne(line);
                    ASSERT_EQ(firstControlByte(start, length), expected) << length << " " << at;
                    ASSERT_EQ(firstControlByteByWords(start, length), expected) << length << " " << at;
                }
            }
        }
    }
}

TEST(ByteWords, SameBytesComparesEveryByte) {
    for (int length = 0; length <= 30; ++length) {
        std::string a(static_cast<std::size_t>(length), 'n');
        std::string b = a;
        EXPECT_TRUE(sameBytes(a.data(), b.data(), length)) << length;
        for (int at = 0; at < length; ++at) {
            b = a;
            b[static_cast<std::size_t>(at)] = '\xEE';
            EXPECT_FALSE(sameBytes(a.data(), b.data(), length)) << length << " " << at;
        }
    }
}

struct FieldCase {
    std::string field;
    bool aligned;
    std::uint32_t value;
};

// The field is put after bytes of every kind, which must not count.
bool readAligned(const std::string& field, std::uint32_t& value) {
    std::string row = "\x01-9x$ \xFF\x80" + field;
    return alignedDigits(row.data() + 8, static_cast<int>(field.size()), value);
}

TEST(ByteWords, AlignedDigitsReadBlanksThenDigits) {
    const FieldCase cases[] = {
        {" 1", true, 1},
        {"20", true, 20},
        {"  ", true, 0},
        {"1 ", false, 0},
        {" -", false, 0},
        {"  7", true, 7},
        {"999", true, 999},
        {"1 3", false, 0},
        {" +3", false, 0},
        {"      42", true, 42},
        {"00000042", true, 42},
        {"        ", true, 0},
        {"12345678", true, 12345678},
        {"99999999", true, 99999999},
        {"10000000", true, 10000000},
        {"   4 2  ", false, 0},
        {"  $1F   ", false, 0},
        {"  1234/ ", false, 0},
        {"  1234:5", false, 0},
        {"   \xB1\xB2", false, 0},
        {"  \t  12", false, 0},
    };
    for (const FieldCase& c : cases) {
        std::uint32_t value = 12345;
        bool aligned = readAligned(c.field, value);
        EXPECT_EQ(aligned, c.aligned) << c.field;
        if (c.aligned) {
            EXPECT_EQ(value, c.value) << c.field;
        }
    }
}

// Every field of these bytes: what is read as a word is what the full
// rules read, and nothing of blanks then digits is left to them.
void crossCheck(const std::string& symbols, int width) {
    std::vector<int> pick(static_cast<std::size_t>(width), 0);
    for (;;) {
        std::string field;
        for (int p : pick) {
            field += symbols[static_cast<std::size_t>(p)];
        }
        std::size_t firstOther = field.find_first_not_of(' ');
        bool blanksThenDigits = firstOther == std::string::npos ||
                                field.find_first_not_of("0123456789", firstOther) == std::string::npos;
        std::uint32_t value = 0;
        bool aligned = readAligned(field, value);
        ASSERT_EQ(aligned, blanksThenDigits) << field;
        if (aligned) {
            ASSERT_EQ(static_cast<std::int32_t>(value), fieldNumber(textFrom(field))) << field;
        }
        int at = 0;
        while (at < width && ++pick[static_cast<std::size_t>(at)] == static_cast<int>(symbols.size())) {
            pick[static_cast<std::size_t>(at++)] = 0;
        }
        if (at == width) {
            return;
        }
    }
}

TEST(ByteWords, AlignedDigitsAgreeWithTheFullRules) {
    // The digits' neighbours '/' and ':', a blank with its high bit set,
    // and bytes that only look like a sign or a blank.
    crossCheck(std::string(" 0159/:-+\xA0\x10\x00", 12), 2);
    crossCheck(std::string(" 0159/:-+\xA0\x10\x00", 12), 3);
    crossCheck(" 07/\xA0", 8);
}

} // namespace
