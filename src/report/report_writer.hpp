// Writes every piece of table text to the plain report file, the ANSI
// report file and the console; escape sequences go to the ANSI file alone.
#pragma once

#include "config/rank_config.hpp"
#include "platform/text_file.hpp"
#include "support/text.hpp"

struct ReportWriter {
    TextFile plainFile;
    TextFile ansiFile;
};

extern ReportWriter reportWriter;

void writeAll(const Text& text);
void writeLineAll(const Text& text);
void writeAnsi(const Text& text);
void writeAnsiColor(ColorPair color);
void writeLeftBorder();
void writeRightBorder();

Text plainBorder();
Text ansiLeftBorder();
Text ansiRightBorder();
Text resetSequence();
