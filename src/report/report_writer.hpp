// Writes every piece of table text to the plain report file, the ANSI
// report file and the console; escape sequences go to the ANSI file alone.
#pragma once

#include "config/rank_config.hpp"
#include "support/text.hpp"

#include <cstdint>

enum class ReportFile : std::uint8_t { none, plain, ansi };

// Creates (or truncates) one of the two report files; false when it cannot.
bool createReportFile(ReportFile which, const Text& path);
// Closes both report files, the plain one first. Returns the file that met
// the first failure since it was created, or none when both are complete.
ReportFile closeReportFiles();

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
