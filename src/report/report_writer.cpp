// Writes the reports by whole lines to the plain report file, the ANSI
// report file and the console; escape sequences go to the ANSI file alone.
#include "report/report_writer.hpp"

#include "io/file/text_file.hpp"
#include "io/proc/console.hpp"
#include "io/stage/transaction.hpp"
#include "support/byte_words.hpp"

#include <cstring>

namespace {

// The high bit of every byte of the word that is below 32 or 127: with the
// high bit off and one added, those are the bytes of 32 or less.
std::uint64_t hiddenBytes(std::uint64_t word) {
    std::uint64_t next = ((word & ~highBits) + eachByte) & ~highBits;
    return ~((next + 0x5F * eachByte) | word) & highBits;
}

// The transaction's numbers of the two reports, and which of them failed
// first.
struct ReportSinks {
    Transaction* transaction;
    int plainNumber;
    int ansiNumber;
    ReportFile firstFailed;
};
ReportSinks sinks = {nullptr, -1, -1, ReportFile::none};

// Where the text is gathered when a file's buffer lacks the room (or the
// file cannot be written), and how often bytes were moved (reportTextMoves).
char plainSpare[reportPlainCapacity];
char ansiSpare[reportAnsiCapacity];
int moves = 0;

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
    sinks = {&transaction, plainNumber, ansiNumber, ReportFile::none};
    ++moves;
}

int reportTextMoves() {
    return moves;
}

ReportFile closeReportFiles(int& code) {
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

namespace {

// Where a file's next bytes go, when its buffer has the room for what is
// gathered at a time.
char* placeIn(int number, int capacity) {
    return sinks.transaction != nullptr ? roomInPlace(stagedFile(*sinks.transaction, number), capacity)
                                        : nullptr;
}

// Counts the bytes gathered as written when they lie where the file's next
// bytes go; else copies them in (from the spare buffer, where they are
// moved first when they lie anywhere else).
void writeGathered(TextFile& file, ReportFile which, const char* bytes, int count, char* spare) {
    if (bytes == roomInPlace(file, count)) {
        wroteInPlace(file, count);
        return;
    }
    if (bytes != spare) {
        std::memmove(spare, bytes, static_cast<std::size_t>(count));
    }
    writeBytes(file, spare, count);
    noteFailure(which, file);
    ++moves;
}

} // namespace

void startReportText(ReportText& text) {
    char* plain = placeIn(sinks.plainNumber, reportPlainCapacity);
    char* ansi = plain != nullptr ? placeIn(sinks.ansiNumber, reportAnsiCapacity) : nullptr;
    text.inPlace = ansi != nullptr;
    text.plain = text.inPlace ? plain : plainSpare;
    text.ansi = text.inPlace ? ansi : ansiSpare;
    text.plainLength = 0;
    text.ansiLength = 0;
    text.plainLine = 0;
    text.ansiLine = 0;
    text.cut = false;
}

void writeReportText(ReportText& text) {
    // The console and the copy take the bytes before the files do, which
    // may move them.
    keep(copy.plain, copy.plainLength, reportCopyCapacity, text.plain, text.plainLength);
    keep(copy.ansi, copy.ansiLength, 2 * reportCopyCapacity, text.ansi, text.ansiLength);
    consoleWriteTable(text.plain, text.plainLength);
    writeGathered(plainFile(), ReportFile::plain, text.plain, text.plainLength, plainSpare);
    writeGathered(ansiFile(), ReportFile::ansi, text.ansi, text.ansiLength, ansiSpare);
    startReportText(text);
}

void putShowable(ReportText& text, const Text& shown) {
    if (!roomFor(text, shown.length, shown.length)) {
        writeReportPart(text);
    }
    // Copied to both eight bytes a time, each word checked on the way; a
    // text with a byte to hide is copied again a byte at a time.
    char* plain = text.plain + text.plainLength;
    char* ansi = text.ansi + text.ansiLength;
    std::uint64_t hidden = 0;
    int at = 0;
    for (; at + 8 <= shown.length; at += 8) {
        std::uint64_t word = loadWord(shown.bytes + at);
        hidden |= hiddenBytes(word);
        __builtin_memcpy(plain + at, &word, 8);
        __builtin_memcpy(ansi + at, &word, 8);
    }
    if (at < shown.length && shown.length >= 8) {
        // The last bytes as the word that ends the text, over some copied.
        int last = shown.length - 8;
        std::uint64_t word = loadWord(shown.bytes + last);
        hidden |= hiddenBytes(word);
        __builtin_memcpy(plain + last, &word, 8);
        __builtin_memcpy(ansi + last, &word, 8);
        at = shown.length;
    }
    for (; at < shown.length; ++at) {
        auto c = static_cast<unsigned char>(shown.bytes[at]);
        hidden |= c < 32 || c == 127 ? 1 : 0;
        plain[at] = ansi[at] = shown.bytes[at];
    }
    if (hidden != 0) {
        for (int i = 0; i < shown.length; ++i) {
            auto c = static_cast<unsigned char>(shown.bytes[i]);
            plain[i] = ansi[i] = c < 32 || c == 127 ? '?' : shown.bytes[i];
        }
    }
    text.plainLength += shown.length;
    text.ansiLength += shown.length;
}
