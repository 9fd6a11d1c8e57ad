// The lines the program writes to standard error, and the texts of failures.
#pragma once

#include "support/text.hpp"

// The text for a failure code: the program's own codes (paths.hpp), else
// the operating system's text.
const char* failureText(int code);

// Writes "stelvix: " and the bytes, then a line end, to standard error;
// control bytes (a player's) show as "?".
void writeErrorLine(const char* bytes, int count);
// "stelvix: warning: <what><path>: <error text>" on standard error.
void warnOnStandardError(const char* what, const char* path, int code);

// Appends a player's text (a name, a word read from a file) to a standard
// error line as a terminal may show it: C0 controls, DEL and C1 controls
// (raw bytes 0x80-0x9F, or U+0080-U+009F where the locale is UTF-8) each
// as "?", as the tables show them.
void appendPlayerText(Text& line, const char* bytes, int count);
