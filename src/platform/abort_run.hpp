// The one way a failed run ends: its message line, "Aborting...", the
// alarm and exit status 1. Every module may call it.
#pragma once

#include "support/text.hpp"

// Writes lead, name and tail as one console line (the name exactly as
// configured or typed), then "Aborting...", sounds the alarm and ends the
// process with status 1.
[[noreturn]] void abortRun(const char* lead, const Text& name, const char* tail);
