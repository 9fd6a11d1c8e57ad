// Writes every piece of table text to the plain report file, the ANSI
// report file and the console; escape sequences go to the ANSI file alone.
// Pieces are gathered into whole lines, and each line goes to each of the
// three places in one write.
#pragma once

#include "config/rank_config.hpp"
#include "io/transaction.hpp"
#include "support/text.hpp"

#include <cstdint>

enum class ReportFile : std::uint8_t { none, plain, ansi };

// Takes the files of the transaction (begun by the run) that the two
// reports are written to.
void useReportFiles(Transaction& transaction, int plainNumber, int ansiNumber);
// The reports' bytes kept in memory as they are written, for the site's
// classic view and its copies of the reports (reportCopyCapacity bytes of
// the plain one, twice that of the ANSI one).
struct ReportCopy {
    int plainLength;
    int ansiLength;
    // Set when a report did not fit: the copy is then incomplete.
    bool overflow;
    char plain[reportCopyCapacity];
    char ansi[2 * reportCopyCapacity];
};
// Whether the reports about to be written are copied too (none by default).
void copyReports(bool wanted);
const ReportCopy& reportCopy();
// Writes out and closes both report files, the plain one first. Returns
// the file that met the first failure since it was created, with its error
// code, or none when both are complete.
ReportFile closeReportFiles(int& code);

// The sinks are the plain report, the ANSI report and the console: the
// writers below send each piece to all three.
void writeToSinks(const Text& text);
void writeBytesToSinks(const char* bytes, int count);
// The same byte count times over.
void writeRepeatedToSinks(char c, int count);
// Names and titles come from players and the game: control bytes in them
// would drive every terminal that shows the reports, so they show as "?".
void writeShowableToSinks(const Text& text);
// The text and a line end; the line is then complete.
void writeLineToSinks(const Text& text);
void writeAnsi(const Text& text);
void writeAnsiBytes(const char* bytes, int count);
// The foreground sequence, then the background sequence.
void writeAnsiColor(ColorPair color);
// ESC "[0m", which resets every attribute.
void writeAnsiReset();
// Two shade characters, in the backdrop colour in the ANSI file.
void writeLeftBorder(const RankConfig& rankConfig);
// The shadow column and the backdrop column, then the line end.
void writeRightBorder(const RankConfig& rankConfig);

// A whole line kept for writing again: a table row is the same in all
// three tables.
struct SavedLine {
    bool saved;
    int plainLength;
    int ansiLength;
    char plain[192];
    char ansi[512];
};

// The line completed next is also kept in line (when it fits).
void saveNextLine(SavedLine& line);
// Writes a kept line again, as one line.
void writeSavedLine(const SavedLine& line);
