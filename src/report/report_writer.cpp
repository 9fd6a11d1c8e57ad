// Writes every piece of table text to the plain report file, the ANSI
// report file and the console; escape sequences go to the ANSI file alone.
#include "report/report_writer.hpp"

#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "report/color_palette.hpp"

namespace {

struct ReportWriter {
    TextFile plainFile;
    TextFile ansiFile;
};

ReportWriter reportWriter;

constexpr char lightShade = '\xB0';

Text colorSequences(ColorPair color) {
    Text text = foregroundSequence(color.foreground);
    appendText(text, backgroundSequence(color.background));
    return text;
}

} // namespace

bool createReportFile(ReportFile which, const Text& path) {
    TextFile& file = which == ReportFile::plain ? reportWriter.plainFile : reportWriter.ansiFile;
    resetTextFile(file);
    createForWriting(file, path);
    return takeIoFailure() == 0;
}

ReportFile closeReportFiles() {
    closeFile(reportWriter.plainFile);
    closeFile(reportWriter.ansiFile);
    // The shared pending failure is replaced by the files' own record of
    // which of them failed first.
    takeIoFailure();
    unsigned plainFailure = reportWriter.plainFile.firstFailure;
    unsigned ansiFailure = reportWriter.ansiFile.firstFailure;
    if (plainFailure == 0 && ansiFailure == 0) {
        return ReportFile::none;
    }
    bool plainFirst = plainFailure != 0 && (ansiFailure == 0 || plainFailure < ansiFailure);
    return plainFirst ? ReportFile::plain : ReportFile::ansi;
}

void writeAll(const Text& text) {
    writeText(reportWriter.plainFile, text);
    writeText(reportWriter.ansiFile, text);
    consoleWriteTable(text.bytes, text.length);
}

void writeLineAll(const Text& text) {
    Text line = text;
    appendLiteral(line, "\r\n");
    writeAll(line);
}

void writeAnsi(const Text& text) {
    writeText(reportWriter.ansiFile, text);
}

void writeAnsiColor(ColorPair color) {
    writeAnsi(colorSequences(color));
}

void writeLeftBorder() {
    Text border = plainBorder();
    writeText(reportWriter.plainFile, border);
    writeText(reportWriter.ansiFile, ansiLeftBorder());
    consoleWriteTable(border.bytes, border.length);
}

void writeRightBorder() {
    Text border = plainBorder();
    writeText(reportWriter.plainFile, border);
    writeLineEnd(reportWriter.plainFile);
    writeText(reportWriter.ansiFile, ansiRightBorder());
    writeText(reportWriter.ansiFile, resetSequence());
    writeLineEnd(reportWriter.ansiFile);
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
