// Writes every piece of table text to the plain report file, the ANSI
// report file and the console; escape sequences go to the ANSI file alone.
#pragma once

#include "config/rank_config.hpp"
#include "support/text.hpp"

#include <cstdint>

enum class ReportFile : std::uint8_t { none, plain, ansi };

// Starts one of the two report files as a file of the run's transaction;
// false, with the error code, when it cannot be created.
bool createReportFile(ReportFile which, const Text& path, int& code);
// Writes out and closes both report files, the plain one first. Returns
// the file that met the first failure since it was created, with its error
// code, or none when both are complete.
ReportFile closeReportFiles(int& code);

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
