// The history: a CSV file with one row per empire per turn.
#include "history/history_file.hpp"
#include "io/file/text_reading.hpp"

#include "history/history_lines.hpp"
#include "history/history_row.hpp"
#include "history/written_history.hpp"
#include "io/file/file_copy.hpp"
#include "io/proc/abort_run.hpp"

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// The reader's buffers: the row being read, the last turn's title (which
// the rows of that turn must repeat) and a row as this program writes it.
// The file is read through the run's one input file.
struct HistoryReading {
    ParsedRow parsed;
    HistoryField lastTitle;
    char canonicalLine[historyRowCapacity];
};
HistoryReading reader;
TextFile& historyFile = inputFile;

// What went wrong on the line at fault, for the message.
enum class Fault : std::uint8_t { none, header, shape, field, turn, title, blank, tooLong, unreadable };

// Reads the file line by line: the header first, then the rows, each
// checked against the turn before it. Calls visit for the rows that start
// before end. Offsets and fingerprints are those of the file as this
// program writes it (CR LF, no byte order mark, quotes only where needed),
// which a file it wrote is byte for byte; canonical says whether this one
// is.
struct Reading {
    // Filled when the reading summarises the file, else nullptr.
    HistorySummary* summary;
    long long end;
    void (*visit)(const HistoryRow& row, void* context);
    void* context;
    // A file the visits write: the reading stops once it fails.
    const TextFile* output;
    int line;
    long long offset;
    bool canonical;
    bool blankSeen;
    Fault fault;
    int faultField;
    int turnBefore;
};

bool sameTitle(FieldView a, const HistoryField& b) {
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, static_cast<std::size_t>(a.length)) == 0;
}

// The header line, checked; the file's own bytes count as canonical when
// they are the header as this program writes it.
bool takeHeader(Reading& reading, const char* bytes, int length, LineEnd end) {
    constexpr int headerLength = static_cast<int>(sizeof historyHeader - 1);
    bool exact = length == headerLength && std::memcmp(bytes, historyHeader, sizeof historyHeader - 1) == 0;
    if (!exact && !parseHeader(reader.parsed, bytes, length)) {
        reading.fault = Fault::header;
        return false;
    }
    reading.canonical = reading.canonical && exact && end == LineEnd::crLf;
    if (reading.summary != nullptr) {
        Fingerprint& whole = reading.summary->whole;
        feedFingerprint(whole, reinterpret_cast<const unsigned char*>(historyHeader),
                        sizeof historyHeader - 1);
        feedFingerprint(whole, reinterpret_cast<const unsigned char*>("\r\n"), 2);
    }
    reading.offset = headerLength + 2;
    return true;
}

// Turns run 1, 2, 3 ... and the rows of a turn share its title.
bool followsTurnBefore(Reading& reading, long long start, const Fingerprint& upToLine) {
    HistorySummary& summary = *reading.summary;
    const HistoryRow& row = reader.parsed.row;
    const FieldView* views = reader.parsed.views;
    int before = summary.lastTurn;
    if (row.turn == before + 1) {
        summary.lastTurn = row.turn;
        copyView(reader.lastTitle, views[1]);
        summary.lastTitleFingerprint = titleFingerprint(reader.lastTitle.bytes, reader.lastTitle.length);
        summary.lastTurnStart = start;
        summary.beforeLastTurn = upToLine;
        return true;
    }
    reading.turnBefore = before;
    reading.fault = row.turn != before                      ? Fault::turn
                    : sameTitle(views[1], reader.lastTitle) ? Fault::none
                                                            : Fault::title;
    return reading.fault == Fault::none;
}

// One row: false when it is not a row of a history.
bool takeRow(Reading& reading, const char* bytes, int length, LineEnd end) {
    ParsedRow& parsed = reader.parsed;
    if (!parseRow(parsed, bytes, length)) {
        reading.fault = parsed.fault < 0 ? Fault::shape : Fault::field;
        reading.faultField = parsed.fault;
        return false;
    }
    HistoryRow& row = parsed.row;
    const FieldView* views = parsed.views;
    int rowLength = formatHistoryRow(reader.canonicalLine, row.turn, views[1], row.id, views[3], row.alive,
                                     row.planets, row.production);
    reading.canonical = reading.canonical && end == LineEnd::crLf && rowLength == length + 2 &&
                        std::memcmp(reader.canonicalLine, bytes, static_cast<std::size_t>(length)) == 0;
    long long start = reading.offset;
    reading.offset += rowLength;
    if (reading.summary != nullptr) {
        // The fingerprint of the file up to this row, in case a turn starts here.
        Fingerprint upToLine = reading.summary->whole;
        feedFingerprint(reading.summary->whole, reinterpret_cast<const unsigned char*>(reader.canonicalLine),
                        static_cast<std::size_t>(rowLength));
        if (!followsTurnBefore(reading, start, upToLine)) {
            return false;
        }
    }
    if (reading.visit != nullptr && start < reading.end) {
        copyView(row.title, views[1]);
        copyView(row.name, views[3]);
        reading.visit(row, reading.context);
        if (reading.output != nullptr && reading.output->failure != 0) {
            reading.fault = Fault::unreadable;
            return false;
        }
    }
    return true;
}

// One line of the file. Blank lines may end it, as editors leave them.
bool takeHistoryLine(const char* bytes, int length, LineEnd end, void* context) {
    Reading& reading = *static_cast<Reading*>(context);
    ++reading.line;
    if (length == 0) {
        reading.blankSeen = true;
        reading.canonical = false;
        return true;
    }
    if (reading.blankSeen) {
        reading.fault = Fault::blank;
        return false;
    }
    return reading.line == 1 ? takeHeader(reading, bytes, length, end) : takeRow(reading, bytes, length, end);
}

// Reads the file from where it stands to its end. Returns 0 when the whole
// file is a history, else the line at fault (-1 for a read failure, with
// code set).
int readLines(Reading& reading, int& code) {
    reading.canonical = !skipLeadingBytes(historyFile, "\xEF\xBB\xBF");
    LinesRead read = readCsvLines(historyFile, historyRowCapacity, takeHistoryLine, &reading);
    code = historyFile.failure;
    int fault = 0;
    if (code != 0) {
        reading.fault = Fault::unreadable;
        fault = -1;
    } else if (read == LinesRead::tooLong) {
        reading.fault = Fault::tooLong;
        fault = reading.line + 1;
    } else if (read == LinesRead::refused) {
        fault = reading.line;
    } else if (reading.offset == 0) {
        reading.fault = Fault::header; // an empty file has no header
        fault = 1;
    }
    return fault;
}

// What the line at fault is, and what a history needs there.
Text faultReason(const Text& path, const Reading& reading, int fault, int code) {
    if (reading.fault == Fault::unreadable) {
        return failureReason(path, code);
    }
    Text rest = textOf("line ");
    appendNumber(rest, fault, 0);
    switch (reading.fault) {
    case Fault::header:
        appendLiteral(rest, ": not the header of a history, which is ");
        appendLiteral(rest, historyHeader);
        break;
    case Fault::field:
        appendLiteral(rest, ": the ");
        appendLiteral(rest, historyFieldNames[reading.faultField]);
        appendLiteral(rest, " field is not a number it can be");
        break;
    case Fault::turn:
        appendLiteral(rest, ": turn ");
        appendNumber(rest, reader.parsed.row.turn, 0);
        appendLiteral(rest, " after turn ");
        appendNumber(rest, reading.turnBefore, 0);
        appendLiteral(rest, " (turns run 1, 2, 3 ...)");
        break;
    case Fault::title:
        appendLiteral(rest, ": another title than the other rows of turn ");
        appendNumber(rest, reader.parsed.row.turn, 0);
        break;
    case Fault::blank:
        appendLiteral(rest, ": a row after a blank line");
        break;
    case Fault::tooLong:
        appendLiteral(rest, ": longer than a row of a history");
        break;
    case Fault::none:
    case Fault::shape:
    case Fault::unreadable:
        appendLiteral(rest, ": not a row of a history, which has 7 fields: ");
        appendLiteral(rest, historyHeader);
        break;
    }
    return joinReason(path, rest);
}

} // namespace

namespace {

HistorySummary emptyHistory() {
    HistorySummary summary{};
    summary.canonical = true;
    startFingerprint(summary.whole);
    return summary;
}

// The rows of the history read again through its kept file, from its
// start, up to the byte offset end; false when it cannot be read as it
// was read first, or output, which the visits write, fails.
bool visitRows(const KeptFile& kept, long long end, RowVisit visit, void* context, const TextFile* output) {
    if (!kept.open) {
        return false;
    }
    attachForReading(historyFile, kept.handle, 0);
    Reading reading = {};
    reading.end = end;
    reading.visit = visit;
    reading.context = context;
    reading.output = output;
    int code = historyFile.failure;
    bool whole = code == 0 && readLines(reading, code) == 0;
    detachHandle(historyFile);
    return whole;
}

void writeRow(const HistoryRow& kept, void* context) {
    int length =
        formatHistoryRow(reader.canonicalLine, kept.turn, {kept.title.bytes, kept.title.length}, kept.id,
                         {kept.name.bytes, kept.name.length}, kept.alive, kept.planets, kept.production);
    writeBytes(*static_cast<TextFile*>(context), reader.canonicalLine, length);
}

} // namespace

HistorySummary loadHistory(const Text& path, const Text& writtenLine, RowVisit visit, void* context,
                           KeptFile& kept) {
    closeKeptFile(kept);
    openForReading(historyFile, path);
    int code = historyFile.failure;
    if (isMissingFileFailure(code)) {
        return emptyHistory(); // no history yet
    }
    if (code != 0) {
        abortRun("Error in reading ", path, "", failureReason(path, code));
    }
    // A file the last run wrote need not be checked row by row, unless its
    // rows are wanted anyway.
    HistorySummary summary{};
    WrittenHistory written = writtenHistoryOf(writtenLine);
    bool vouched = visit == nullptr && mayMatchWrittenHistory(written);
    if (vouched && matchesWrittenHistory(written, historyFile, summary)) {
        summary.canonical = true;
        keepFileOpen(historyFile, kept);
        return summary;
    }
    // Not the file the last run wrote: read again, from its start, through
    // the same handle.
    if (vouched) {
        attachForReading(historyFile, detachHandle(historyFile), 0);
    }
    summary = emptyHistory();
    Reading reading = {};
    reading.summary = &summary;
    reading.end = std::numeric_limits<long long>::max();
    reading.visit = visit;
    reading.context = context;
    code = historyFile.failure;
    int fault = code != 0 ? -1 : readLines(reading, code);
    if (fault != 0) {
        closeTextFile(historyFile);
        abortRun("Error in reading ", path, "", faultReason(path, reading, fault, code));
    }
    keepFileOpen(historyFile, kept);
    summary.exists = true;
    summary.canonical = reading.canonical;
    summary.size = reading.offset;
    return summary;
}

bool revisitHistory(const KeptFile& kept, long long end, RowVisit visit, void* context) {
    return visitRows(kept, end, visit, context, nullptr);
}

bool keepHistory(const KeptFile& kept, const HistorySummary& summary, long long count, TextFile& file) {
    if (summary.canonical) {
        return copyKeptHistory(kept, 0, count, file);
    }
    writeLiteral(file, historyHeader);
    writeLineEnd(file);
    return visitRows(kept, count, writeRow, &file, &file);
}

bool copyKeptHistory(const KeptFile& kept, long long from, long long count, TextFile& file) {
    return kept.open && copyHandleBytes(historyFile, kept.handle, from, count, file);
}
