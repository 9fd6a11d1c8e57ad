// The lines the program writes to standard error, and the texts of failures.
#pragma once

// The text for a failure code: the program's own codes (paths.hpp), else
// the operating system's text.
const char* failureText(int code);

// Writes "stelvix: " and the bytes, then a line end, to standard error;
// control bytes (a player's) show as "?".
void writeErrorLine(const char* bytes, int count);
// "stelvix: warning: <what><path>: <error text>" on standard error.
void warnOnStandardError(const char* what, const char* path, int code);
