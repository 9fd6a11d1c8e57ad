// The texts the program prints without a run: --help, --version, and the
// hint that follows the usage line.
#pragma once

#include "state/arguments.hpp"

// Writes the help (or else the version) text to standard output.
void writeHelpOrVersion(bool help);

// When a word beginning with "/" looked like a path but named nothing
// usable, says so on standard error, since the usage line alone gives no
// hint why it was not taken.
void writeUsageHint(const CommandLine& commandLine);
