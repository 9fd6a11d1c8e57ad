// The history as the index's trailer describes it: when the file still has
// the size and the fingerprint the last run wrote, and a row of the last
// turn starts where the trailer says, it is the file that run wrote and
// need not be checked row by row again.
#pragma once

#include "io/text_file.hpp"
#include "support/text.hpp"

// True, with historySummary filled in, when the file at path is the one
// historyCache describes; reads it through file.
bool matchesCache(const Text& path, TextFile& file);
