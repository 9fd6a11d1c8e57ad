// Writes every piece of table text to the plain report file, the ANSI
// report file and the console; escape sequences go to the ANSI file alone.
#include "report/report_writer.hpp"

#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "platform/transaction.hpp"
#include "report/color_palette.hpp"

namespace {

// The run's file numbers of the two reports.
int plainNumber = -1;
int ansiNumber = -1;

TextFile& plainFile() {
    return runFile(plainNumber);
}

TextFile& ansiFile() {
    return runFile(ansiNumber);
}

constexpr char lightShade = '\xB0';

Text colorSequences(ColorPair color) {
    Text text = foregroundSequence(color.foreground);
    appendText(text, backgroundSequence(color.background));
    return text;
}

} // namespace

bool createReportFile(ReportFile which, const Text& path, int& code) {
    int number = beginRunFile(path, false);
    (which == ReportFile::plain ? plainNumber : ansiNumber) = number;
    code = takeIoFailure();
    return code == 0;
}

ReportFile closeReportFiles(int& code) {
    finishRunFile(plainNumber);
    finishRunFile(ansiNumber);
    // The shared pending failure is replaced by the files' own record of
    // which of them failed first.
    takeIoFailure();
    const TextFile& plain = plainFile();
    const TextFile& ansi = ansiFile();
    if (plain.firstFailure == 0 && ansi.firstFailure == 0) {
        return ReportFile::none;
    }
    bool plainFirst = plain.firstFailure != 0 &&
                      (ansi.firstFailure == 0 || plain.firstFailure < ansi.firstFailure);
    code = plainFirst ? plain.failureCode : ansi.failureCode;
    return plainFirst ? ReportFile::plain : ReportFile::ansi;
}

void writeAll(const Text& text) {
    writeText(plainFile(), text);
    writeText(ansiFile(), text);
    consoleWriteTable(text.bytes, text.length);
}

void writeLineAll(const Text& text) {
    Text line = text;
    appendLiteral(line, "\r\n");
    writeAll(line);
}

void writeAnsi(const Text& text) {
    writeText(ansiFile(), text);
}

void writeAnsiColor(ColorPair color) {
    writeAnsi(colorSequences(color));
}

void writeLeftBorder() {
    Text border = plainBorder();
    writeText(plainFile(), border);
    writeText(ansiFile(), ansiLeftBorder());
    consoleWriteTable(border.bytes, border.length);
}

void writeRightBorder() {
    Text border = plainBorder();
    writeText(plainFile(), border);
    writeLineEnd(plainFile());
    writeText(ansiFile(), ansiRightBorder());
    writeText(ansiFile(), resetSequence());
    writeLineEnd(ansiFile());
    appendLiteral(border, "\r\n");
    consoleWriteTable(border.bytes, border.length);
}

Text plainBorder() {
    Text border;
    clearText(border);
    appendRepeated(border, lightShade, 2);
    return border;
}

Text ansiLeftBorder() {
    Text border = colorSequences(rankConfig.backdropColor);
    appendText(border, plainBorder());
    return border;
}

Text ansiRightBorder() {
    Text border = colorSequences(rankConfig.shadowColor);
    appendChar(border, lightShade);
    appendText(border, colorSequences(rankConfig.backdropColor));
    appendChar(border, lightShade);
    return border;
}

Text resetSequence() {
    return textOf("\x1b[0m");
}
