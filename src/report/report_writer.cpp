// Writes every piece of table text to the plain report file, the ANSI
// report file and the console; escape sequences go to the ANSI file alone.
#include "report/report_writer.hpp"

#include "io/console.hpp"
#include "io/text_file.hpp"
#include "io/transaction.hpp"
#include "report/color_palette.hpp"
#include "support/copy.hpp"

#include <cstring>

namespace {

constexpr char lightShade = '\xB0';
constexpr char lineEnd[] = "\r\n";
constexpr char resetSequence[] = "\x1b[0m";

// The line being gathered for each sink. A line of the tables is far
// shorter, so these fill up only for many overlong texts, and then go out
// early; the bytes and their order stay the same either way.
constexpr int stagedCapacity = 2048;

struct StagedLine {
    int length;
    char bytes[stagedCapacity];
};

// The writer's stream: the transaction's numbers of the two reports, the
// line being gathered for each, and which report failed first.
struct ReportSinks {
    Transaction* transaction;
    int plainNumber;
    int ansiNumber;
    StagedLine plainLine;
    StagedLine ansiLine;
    ReportFile firstFailed;
};
ReportSinks sinks = {nullptr, -1, -1, {}, {}, ReportFile::none};

// Both reports as written, for the site, when it is asked for.
bool copying = false;
ReportCopy copy;

void keep(char* into, int& length, int capacity, const char* bytes, int count) {
    if (!copying || count <= 0) {
        return;
    }
    if (length + count > capacity) {
        copy.overflow = true;
        return;
    }
    std::memcpy(into + length, bytes, static_cast<std::size_t>(count));
    length += count;
}

TextFile& plainFile() {
    return stagedFile(*sinks.transaction, sinks.plainNumber);
}

TextFile& ansiFile() {
    return stagedFile(*sinks.transaction, sinks.ansiNumber);
}

// Notes the report that failed first, right after each write to it.
void noteFailure(ReportFile which, const TextFile& file) {
    if (sinks.firstFailed == ReportFile::none && file.failure != 0) {
        sinks.firstFailed = which;
    }
}

void sendPlain() {
    writeBytes(plainFile(), sinks.plainLine.bytes, sinks.plainLine.length);
    noteFailure(ReportFile::plain, plainFile());
    keep(copy.plain, copy.plainLength, reportCopyCapacity, sinks.plainLine.bytes, sinks.plainLine.length);
    consoleWriteTable(sinks.plainLine.bytes, sinks.plainLine.length);
    sinks.plainLine.length = 0;
}

void sendAnsi() {
    writeBytes(ansiFile(), sinks.ansiLine.bytes, sinks.ansiLine.length);
    noteFailure(ReportFile::ansi, ansiFile());
    keep(copy.ansi, copy.ansiLength, 2 * reportCopyCapacity, sinks.ansiLine.bytes, sinks.ansiLine.length);
    sinks.ansiLine.length = 0;
}

// A piece is never longer than a text, far less than a staged line holds.
void stagePlain(const char* bytes, int count) {
    if (sinks.plainLine.length + count > stagedCapacity) {
        sendPlain();
    }
    copyBytes(sinks.plainLine.bytes + sinks.plainLine.length, bytes, count);
    sinks.plainLine.length += count;
}

void stageAnsi(const char* bytes, int count) {
    if (sinks.ansiLine.length + count > stagedCapacity) {
        sendAnsi();
    }
    copyBytes(sinks.ansiLine.bytes + sinks.ansiLine.length, bytes, count);
    sinks.ansiLine.length += count;
}

void stageRepeated(char c, int count) {
    if (sinks.plainLine.length + count > stagedCapacity) {
        sendPlain();
    }
    if (sinks.ansiLine.length + count > stagedCapacity) {
        sendAnsi();
    }
    fillBytes(sinks.plainLine.bytes + sinks.plainLine.length, c, count);
    fillBytes(sinks.ansiLine.bytes + sinks.ansiLine.length, c, count);
    sinks.plainLine.length += count;
    sinks.ansiLine.length += count;
}

SavedLine* saving = nullptr;

void endLine() {
    if (saving != nullptr) {
        SavedLine& line = *saving;
        line.saved = sinks.plainLine.length <= static_cast<int>(sizeof line.plain) &&
                     sinks.ansiLine.length <= static_cast<int>(sizeof line.ansi);
        if (line.saved) {
            std::memcpy(line.plain, sinks.plainLine.bytes, static_cast<std::size_t>(sinks.plainLine.length));
            std::memcpy(line.ansi, sinks.ansiLine.bytes, static_cast<std::size_t>(sinks.ansiLine.length));
            line.plainLength = sinks.plainLine.length;
            line.ansiLength = sinks.ansiLine.length;
        }
        saving = nullptr;
    }
    sendPlain();
    sendAnsi();
}

} // namespace

void copyReports(bool wanted) {
    copying = wanted;
    copy.plainLength = 0;
    copy.ansiLength = 0;
    copy.overflow = false;
}

const ReportCopy& reportCopy() {
    return copy;
}

void useReportFiles(Transaction& transaction, int plainNumber, int ansiNumber) {
    sinks.transaction = &transaction;
    sinks.plainNumber = plainNumber;
    sinks.ansiNumber = ansiNumber;
    sinks.plainLine.length = 0;
    sinks.ansiLine.length = 0;
    sinks.firstFailed = ReportFile::none;
}

ReportFile closeReportFiles(int& code) {
    endLine();
    finishStagedFile(*sinks.transaction, sinks.plainNumber);
    noteFailure(ReportFile::plain, plainFile());
    finishStagedFile(*sinks.transaction, sinks.ansiNumber);
    noteFailure(ReportFile::ansi, ansiFile());
    ReportFile failed = sinks.firstFailed;
    if (failed != ReportFile::none) {
        code = failed == ReportFile::plain ? plainFile().failure : ansiFile().failure;
    }
    return failed;
}

void writeToSinks(const Text& text) {
    writeBytesToSinks(text.bytes, text.length);
}

void writeBytesToSinks(const char* bytes, int count) {
    stagePlain(bytes, count);
    stageAnsi(bytes, count);
}

void writeRepeatedToSinks(char c, int count) {
    // Runs are at most a line wide (79), far below the staged capacity.
    stageRepeated(c, count);
}

void writeShowableToSinks(const Text& text) {
    char shown[maxText];
    for (int i = 0; i < text.length; ++i) {
        unsigned char c = static_cast<unsigned char>(text.bytes[i]);
        shown[i] = c < 32 || c == 127 ? '?' : text.bytes[i];
    }
    writeBytesToSinks(shown, text.length);
}

void writeLineToSinks(const Text& text) {
    writeToSinks(text);
    writeBytesToSinks(lineEnd, 2);
    endLine();
}

void writeAnsi(const Text& text) {
    writeAnsiBytes(text.bytes, text.length);
}

void writeAnsiBytes(const char* bytes, int count) {
    stageAnsi(bytes, count);
}

void writeAnsiColor(ColorPair color) {
    const PairSequence& sequence = pairSequence(color.foreground, color.background);
    stageAnsi(sequence.bytes, sequence.length);
}

void writeAnsiReset() {
    writeAnsiBytes(resetSequence, 4);
}

void writeLeftBorder(const RankConfig& rankConfig) {
    constexpr char border[] = {lightShade, lightShade};
    stagePlain(border, 2);
    writeAnsiColor(rankConfig.backdropColor);
    stageAnsi(border, 2);
}

void writeRightBorder(const RankConfig& rankConfig) {
    constexpr char border[] = {lightShade, lightShade, '\r', '\n'};
    stagePlain(border, 4);
    writeAnsiColor(rankConfig.shadowColor);
    stageAnsi(border, 1);
    writeAnsiColor(rankConfig.backdropColor);
    stageAnsi(border, 1);
    writeAnsiReset();
    stageAnsi(lineEnd, 2);
    endLine();
}

void saveNextLine(SavedLine& line) {
    line.saved = false;
    saving = &line;
}

void writeSavedLine(const SavedLine& line) {
    stagePlain(line.plain, line.plainLength);
    stageAnsi(line.ansi, line.ansiLength);
    endLine();
}
