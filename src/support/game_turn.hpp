// The game's own turn number, as a listing's title carries it: "Game 12,
// turn 53" is turn 53.
#pragma once

#include <cstdint>

// The number that follows the last word "turn" (any case) of the title,
// blanks between them allowed; -1 when that word has no number after it,
// or the title has no such word. Titles as the listing holds them (code
// page 437) or as the history does (UTF-8) read the same.
int gameTurnOf(const char* bytes, int length);

// The fingerprint of the title without its turn's number: the same for
// every turn of one game whose title changes only there.
std::uint64_t titleRestFingerprint(const char* bytes, int length);

// The title without its turn ("Game 12, turn 8" is "Game 12"): the word
// "turn", its number, and the blanks and punctuation around them go; what
// stood before and after is joined by a blank. Writes at most length bytes
// to out and returns their count; a title that names no turn is copied
// whole.
int titleWithoutTurn(const char* bytes, int length, char* out);

// The turn a history's turn shows: the game's own from its title, else
// its place in the history.
inline int shownTurnOf(int historyTurn, const char* title, int length) {
    int game = gameTurnOf(title, length);
    return game >= 0 ? game : historyTurn;
}
