// Sorts the command-line words into switches and plain arguments.
#pragma once

#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstdint>

// Places 0 to count - 1 hold the arguments in command-line order; every
// other place holds the empty text. Switches are stored without their
// leading "/" or "-" and upper-cased; plain arguments are stored unchanged.
extern Text switches[maxArguments];
extern std::uint8_t switchCount;
extern Text plainArgs[maxArguments];
extern std::uint8_t plainArgCount;

// Arguments past the 30th of either kind are ignored.
void collectArguments();
