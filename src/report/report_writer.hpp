// Writes the reports by whole lines: each line is built for the plain
// report file (whose bytes the console shows too) and for the ANSI report
// file, which adds the escape sequences, then goes to each of the three
// places in one write.
#pragma once

#include "config/rank_config.hpp"
#include "io/stage/transaction.hpp"
#include "report/color_palette.hpp"
#include "support/copy.hpp"
#include "support/limits.hpp"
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

// The reports' bytes gathered into whole lines before they are written,
// reportPlainCapacity and reportAnsiCapacity bytes at a time: for the
// plain report (whose bytes the console shows too) and for the ANSI
// report. They are gathered in place, past what each report file's buffer
// holds, when it has the room, so that writing them out copies nothing;
// else in a spare buffer, then copied into the file.
struct ReportText {
    char* plain;
    char* ansi;
    int plainLength;
    int ansiLength;
    // Where the line being built starts.
    int plainLine;
    int ansiLine;
    // Part of the line being built went out before the rest.
    bool cut;
    // Both are gathered in place.
    bool inPlace;
};

// Starts the text empty, where the reports' next bytes go.
void startReportText(ReportText& text);
// Writes out all that is gathered, and starts the text again.
void writeReportText(ReportText& text);
// The bytes gathered in place so far stay where they lie in the files'
// buffers while this count stays the same: it grows when the files are
// taken anew and when bytes are copied into them.
int reportTextMoves();

// Writes out what is gathered when a line too long for the room left
// comes: the line being built is then cut.
inline void writeReportPart(ReportText& text) {
    writeReportText(text);
    text.cut = true;
}

// The line built is complete; the next starts. What is gathered goes out
// when the room left may not hold another line.
inline void endReportLine(ReportText& text) {
    if (text.plainLength > reportPlainCapacity - reportLineRoom ||
        text.ansiLength > reportAnsiCapacity - reportLineRoom) {
        writeReportText(text);
        return;
    }
    text.plainLine = text.plainLength;
    text.ansiLine = text.ansiLength;
    text.cut = false;
}

inline bool roomFor(const ReportText& text, int plainCount, int ansiCount) {
    return text.plainLength + plainCount <= reportPlainCapacity &&
           text.ansiLength + ansiCount <= reportAnsiCapacity;
}

// Bytes for both reports.
inline void putText(ReportText& text, const char* bytes, int count) {
    if (!roomFor(text, count, count)) {
        writeReportPart(text);
    }
    copyBytes(text.plain + text.plainLength, bytes, count);
    copyBytes(text.ansi + text.ansiLength, bytes, count);
    text.plainLength += count;
    text.ansiLength += count;
}

// The same byte count times over, for both reports.
inline void putRepeated(ReportText& text, char c, int count) {
    if (!roomFor(text, count, count)) {
        writeReportPart(text);
    }
    fillBytes(text.plain + text.plainLength, c, count);
    fillBytes(text.ansi + text.ansiLength, c, count);
    text.plainLength += count;
    text.ansiLength += count;
}

// Bytes for the ANSI report alone: its escape sequences.
inline void putAnsi(ReportText& text, const char* bytes, int count) {
    if (!roomFor(text, 0, count)) {
        writeReportPart(text);
    }
    copyBytes(text.ansi + text.ansiLength, bytes, count);
    text.ansiLength += count;
}

// Bytes for each report, as one piece.
inline void putEach(ReportText& text, const char* plain, int plainCount, const char* ansi, int ansiCount) {
    if (!roomFor(text, plainCount, ansiCount)) {
        writeReportPart(text);
    }
    copyBytes(text.plain + text.plainLength, plain, plainCount);
    copyBytes(text.ansi + text.ansiLength, ansi, ansiCount);
    text.plainLength += plainCount;
    text.ansiLength += ansiCount;
}

// A colour pair's sequences, foreground first.
inline void putColor(ReportText& text, const PairSequence& color) {
    putAnsi(text, color.bytes, color.length);
}

// ESC "[0m", which resets every attribute.
inline void putReset(ReportText& text) {
    putAnsi(text, "\x1b[0m", 4);
}

// Names and titles come from players and the game: control bytes in them
// would drive every terminal that shows the reports, so they show as "?".
void putShowable(ReportText& text, const Text& shown);
