// Copies of a few bytes without a library call: tables are built from many
// short pieces (colour sequences, borders, numbers), where the call costs
// more than the copy. The fixed-size moves are compiler built-ins, which a
// fortified build would otherwise turn into checked calls; every caller
// has checked the room before.
#pragma once

#include <cstdint>
#include <cstring>

// Copies count bytes (0 or more) from from to to; the areas do not overlap.
inline void copyBytes(char* to, const char* from, int count) {
    if (count >= 8 && count <= 16) {
        // Two 8-byte copies that overlap in the middle.
        std::uint64_t head;
        std::uint64_t tail;
        __builtin_memcpy(&head, from, 8);
        __builtin_memcpy(&tail, from + count - 8, 8);
        __builtin_memcpy(to, &head, 8);
        __builtin_memcpy(to + count - 8, &tail, 8);
    } else if (count >= 4 && count < 8) {
        std::uint32_t head;
        std::uint32_t tail;
        __builtin_memcpy(&head, from, 4);
        __builtin_memcpy(&tail, from + count - 4, 4);
        __builtin_memcpy(to, &head, 4);
        __builtin_memcpy(to + count - 4, &tail, 4);
    } else if (count > 16) {
        std::memcpy(to, from, static_cast<std::size_t>(count));
    } else if (count > 0) {
        to[0] = from[0];
        if (count > 1) {
            to[1] = from[1];
        }
        if (count > 2) {
            to[2] = from[2];
        }
    }
}

// Sets count bytes (0 or more) at to to c.
inline void fillBytes(char* to, char c, int count) {
    if (count >= 8 && count <= 16) {
        std::uint64_t word = 0x0101010101010101u * static_cast<unsigned char>(c);
        __builtin_memcpy(to, &word, 8);
        __builtin_memcpy(to + count - 8, &word, 8);
    } else if (count > 16) {
        std::memset(to, c, static_cast<std::size_t>(count));
    } else {
        for (int i = 0; i < count && i < 8; ++i) {
            to[i] = c;
        }
    }
}
