// Sorts the command-line words into switches and plain arguments, and
// notes the options the program answers without a run.
#pragma once

#include "run/run_file_kind.hpp"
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

// "--help" and "--version" as whole words anywhere on the command line,
// past the 30 collected words too.
extern bool helpAsked;
extern bool versionAsked;
// "--check" likewise: the whole run, every file written and synced, then
// removed instead of committed.
extern bool checkAsked;

// The FILE of each file option given ("--html=FILE" ...), the last of each
// counting, by the kind of file it names.
const Text* fileOptionPath(RunFileKind kind);
bool optionAsked(RunFileKind kind);

// The first word beginning with "/" that was taken for a switch because
// nothing but a folder, or nothing at all, exists at that path, with the
// reason; empty when there was none.
extern Text unusedPathWord;
extern int unusedPathFailure;

// A word beginning with "/" names the configuration file when something
// that is not a folder exists at that path; otherwise it is a switch, as is
// every word beginning with "-". Arguments past the 30th of either kind
// are ignored.
void collectArguments();

// Names on standard error, one line each, every word beginning with "--"
// that is no option of the program ("--htm=a.html"), and the file options
// given without "=FILE"; the run goes on as before.
void warnAboutUnknownOptions();
