// Standard output as a text stream with a failure state of its own: a
// failed console write never blocks a file operation, and no file's
// failure blocks the console.
#pragma once

#include "support/text.hpp"

// Binds the console to standard output: on a terminal written out at the
// end of every line, otherwise buffered (and flushed at every stop).
void startConsole();

void consoleWrite(const char* bytes, int count);
void consoleWriteText(const Text& text);
void consoleWriteLiteral(const char* literal);
void consoleLineEnd();
// Table text in code page 437: converted to UTF-8 when standard output is a
// terminal whose locale uses UTF-8; on any other terminal bytes 0x80 to
// 0x9F are shown as "?", since such a terminal takes them as control
// codes; written as it is to a file or a pipe.
void consoleWriteTable(const char* bytes, int count);

void flushConsole();
bool consoleFailed();
