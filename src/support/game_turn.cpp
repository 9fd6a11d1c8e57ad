// The game's own turn number in a title.
#include "support/game_turn.hpp"

#include "support/fingerprint.hpp"

#include <initializer_list>

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the word "turn" stands at at: no letter right before or after it.
bool turnWordAt(const char* bytes, int length, int at) {
    if (at + 4 > length || (at > 0 && isLetter(bytes[at - 1])) ||
        (at + 4 < length && isLetter(bytes[at + 4]))) {
        return false;
    }
    return lower(bytes[at]) == 't' && lower(bytes[at + 1]) == 'u' && lower(bytes[at + 2]) == 'r' &&
           lower(bytes[at + 3]) == 'n';
}

// Where the turn's number lies in the title (from, to), and its value; -1
// for none.
int findGameTurn(const char* bytes, int length, int& from, int& to) {
    int word = -1;
    for (int at = length - 4; at >= 0 && word < 0; --at) {
        if (turnWordAt(bytes, length, at)) {
            word = at;
        }
    }
    if (word < 0) {
        return -1;
    }
    int at = word + 4;
    while (at < length && bytes[at] == ' ') {
        ++at;
    }
    from = at;
    // Nine digits at most: no game counts further, and no int overflows.
    int value = 0;
    int digits = 0;
    for (; at < length && bytes[at] >= '0' && bytes[at] <= '9'; ++at, ++digits) {
        value = digits < 9 ? value * 10 + (bytes[at] - '0') : value;
    }
    to = at;
    return digits > 0 && digits <= 9 ? value : -1;
}

// What may stand between a title's words and its turn.
bool separates(char c) {
    for (char separator : {' ', '\t', ',', ';', ':', '-', '(', ')', '[', ']', '/', '|', '.', '#'}) {
        if (c == separator) {
            return true;
        }
    }
    return false;
}

} // namespace

int titleWithoutTurn(const char* bytes, int length, char* out) {
    int from = 0;
    int to = 0;
    if (findGameTurn(bytes, length, from, to) < 0) {
        for (int i = 0; i < length; ++i) {
            out[i] = bytes[i];
        }
        return length;
    }
    // The word "turn" ends where the blanks before its number start.
    int head = from;
    while (head > 0 && bytes[head - 1] == ' ') {
        --head;
    }
    head -= 4;
    while (head > 0 && separates(bytes[head - 1])) {
        --head;
    }
    while (to < length && separates(bytes[to])) {
        ++to;
    }
    int count = 0;
    for (int i = 0; i < head; ++i) {
        out[count++] = bytes[i];
    }
    if (count > 0 && to < length) {
        out[count++] = ' ';
    }
    for (int i = to; i < length; ++i) {
        out[count++] = bytes[i];
    }
    return count;
}

int gameTurnOf(const char* bytes, int length) {
    int from = 0;
    int to = 0;
    return findGameTurn(bytes, length, from, to);
}

std::uint64_t titleRestFingerprint(const char* bytes, int length) {
    int from = length;
    int to = length;
    if (findGameTurn(bytes, length, from, to) < 0) {
        from = to = length;
    }
    Fingerprint print;
    startFingerprint(print);
    feedFingerprint(print, reinterpret_cast<const unsigned char*>(bytes), static_cast<std::size_t>(from));
    feedFingerprint(print, reinterpret_cast<const unsigned char*>(bytes + to),
                    static_cast<std::size_t>(length - to));
    return fingerprintValue(print);
}
