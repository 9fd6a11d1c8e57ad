// The history: a CSV file with one row per empire per turn.
#include "roster/history_file.hpp"

#include "platform/abort_run.hpp"
#include "platform/program.hpp"
#include "roster/history_row.hpp"

#include <cerrno>
#include <cstring>

HistorySummary historySummary;
HistoryCache historyCache;
HistoryCache plannedHistory;

namespace {

// The longest row: seven fields, each at most twice its capacity when every
// byte is a doubled quote.
constexpr int lineCapacity = historyFields * (2 * historyFieldCapacity + 3);

TextFile historyFile;

// A line that lies across two blocks is put together here.
struct Carry {
    int length;
    char bytes[lineCapacity];
};
Carry carry;

// Reads the file line by line: the header first, then the rows, each
// checked against the turn before it. Calls visit for the rows that start
// before end. Returns 0 when the whole file is a history, else the line at
// fault (-1 for a read failure).
struct Reading {
    long long end;
    void (*visit)(const HistoryRow& row, void* context);
    void* context;
    int line;
    long long offset;
    bool summarise;
};

// The last turn's title, as the rows of that turn must repeat it.
HistoryField lastTitle;

bool sameTitle(FieldView a, const HistoryField& b) {
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, static_cast<std::size_t>(a.length)) == 0;
}

// One line, with its CR LF: false when it is not a history line.
bool takeLine(Reading& reading, const char* bytes, int length) {
    long long start = reading.offset;
    reading.offset += length;
    ++reading.line;
    // The fingerprint of the file up to this line, in case a turn starts here.
    Fingerprint upToLine;
    if (reading.summarise) {
        upToLine = historySummary.whole;
        feedFingerprint(historySummary.whole, reinterpret_cast<const unsigned char*>(bytes),
                        static_cast<std::size_t>(length));
    }
    if (length < 2 || bytes[length - 2] != '\r') {
        return false;
    }
    length -= 2;
    if (reading.line == 1) {
        return length == static_cast<int>(sizeof historyHeader - 1) &&
               std::memcmp(bytes, historyHeader, sizeof historyHeader - 1) == 0;
    }
    int before = historySummary.lastTurn;
    if (!parseRow(bytes, length)) {
        return false;
    }
    if (reading.summarise) {
        // Turns run 1, 2, 3 ... and the rows of a turn share its title.
        if (row.turn == before + 1) {
            historySummary.lastTurn = row.turn;
            copyView(lastTitle, views[1]);
            historySummary.lastTitlePrint = titlePrint(lastTitle.bytes, lastTitle.length);
            historySummary.lastTurnStart = start;
            historySummary.beforeLastTurn = upToLine;
        } else if (row.turn != before || !sameTitle(views[1], lastTitle)) {
            return false;
        }
    }
    if (reading.visit != nullptr && start < reading.end) {
        copyView(row.title, views[1]);
        copyView(row.name, views[3]);
        reading.visit(row, reading.context);
    }
    return true;
}

int readLines(const Text& path, Reading& reading, int& code) {
    resetTextFile(historyFile);
    openForReading(historyFile, path);
    code = takeIoFailure();
    if (code != 0) {
        return -1;
    }
    carry.length = 0;
    const char* bytes = nullptr;
    int count;
    int fault = 0;
    while (fault == 0 && (count = nextRawBytes(historyFile, bytes)) > 0) {
        while (count > 0 && fault == 0) {
            const void* lineFeed = std::memchr(bytes, '\n', static_cast<std::size_t>(count));
            int take = lineFeed == nullptr ? count : static_cast<int>(static_cast<const char*>(lineFeed) - bytes) + 1;
            if (carry.length + take > lineCapacity) {
                fault = reading.line + 1;
                break;
            }
            if (lineFeed != nullptr && carry.length == 0) {
                fault = takeLine(reading, bytes, take) ? 0 : reading.line;
            } else {
                std::memcpy(carry.bytes + carry.length, bytes, static_cast<std::size_t>(take));
                carry.length += take;
                if (lineFeed != nullptr) {
                    fault = takeLine(reading, carry.bytes, carry.length) ? 0 : reading.line;
                    carry.length = 0;
                }
            }
            bytes += take;
            count -= take;
        }
    }
    code = takeIoFailure();
    if (fault == 0 && code != 0) {
        fault = -1;
    }
    // A last line without its line end is not one this program wrote.
    if (fault == 0 && carry.length > 0) {
        fault = reading.line + 1;
    }
    if (fault == 0 && reading.line == 0) {
        fault = 1; // an empty file has no header
    }
    closeFile(historyFile);
    dropFailureOfReadFile();
    return fault;
}

// The bytes around where the cache says the last turn starts: the line end
// before it, then the turn's number and its comma.
struct TurnStart {
    int filled;
    char bytes[16];
};

void keepTurnStart(TurnStart& start, long long offset, const char* bytes, int count) {
    long long from = historyCache.lastTurnStart - 1;
    for (long long at = from + start.filled; start.filled < static_cast<int>(sizeof start.bytes) &&
                                             at >= offset && at < offset + count;
         ++at) {
        start.bytes[start.filled++] = bytes[at - offset];
    }
}

bool turnStartsThere(const TurnStart& start) {
    char digits[decimalCapacity];
    int first = formatDecimal(historyCache.lastTurn, digits);
    int length = decimalCapacity - first;
    return start.filled >= length + 2 && start.bytes[0] == '\n' &&
           std::memcmp(start.bytes + 1, digits + first, static_cast<std::size_t>(length)) == 0 &&
           start.bytes[length + 1] == ',';
}

// The file as the cache describes it: true, with the summary filled in,
// when its size and fingerprint are those the last run wrote and a row of
// the last turn starts where the cache says.
bool matchesCache(const Text& path) {
    if (!historyCache.present) {
        return false;
    }
    resetTextFile(historyFile);
    openForReading(historyFile, path);
    if (takeIoFailure() != 0) {
        return false;
    }
    Fingerprint whole;
    Fingerprint beforeLastTurn;
    startFingerprint(whole);
    startFingerprint(beforeLastTurn);
    long long offset = 0;
    TurnStart turnStart{};
    const char* bytes = nullptr;
    int count;
    while ((count = nextRawBytes(historyFile, bytes)) > 0) {
        keepTurnStart(turnStart, offset, bytes, count);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes);
        if (offset <= historyCache.lastTurnStart && historyCache.lastTurnStart < offset + count) {
            std::size_t head = static_cast<std::size_t>(historyCache.lastTurnStart - offset);
            feedFingerprint(whole, data, head);
            beforeLastTurn = whole;
            feedFingerprint(whole, data + head, static_cast<std::size_t>(count) - head);
        } else {
            feedFingerprint(whole, data, static_cast<std::size_t>(count));
        }
        offset += count;
    }
    bool read = takeIoFailure() == 0;
    closeFile(historyFile);
    dropFailureOfReadFile();
    if (!read || offset != historyCache.size || fingerprintValue(whole) != historyCache.print ||
        historyCache.lastTurnStart >= offset || !turnStartsThere(turnStart)) {
        return false;
    }
    historySummary.exists = true;
    historySummary.lastTurn = historyCache.lastTurn;
    historySummary.lastTitlePrint = historyCache.lastTitlePrint;
    historySummary.lastTurnStart = historyCache.lastTurnStart;
    historySummary.size = offset;
    historySummary.beforeLastTurn = beforeLastTurn;
    historySummary.whole = whole;
    return true;
}

} // namespace

std::uint64_t titlePrint(const char* bytes, int length) {
    Fingerprint print;
    startFingerprint(print);
    feedFingerprint(print, reinterpret_cast<const unsigned char*>(bytes), static_cast<std::size_t>(length));
    return fingerprintValue(print);
}

void loadHistory(const Text& path) {
    historySummary = {};
    if (matchesCache(path)) {
        return;
    }
    startFingerprint(historySummary.whole);
    Reading reading = {0, nullptr, nullptr, 0, 0, true};
    int code = 0;
    int fault = readLines(path, reading, code);
    if (fault == -1 && isMissingFileFailure(code) && reading.line == 0) {
        historySummary = {};
        startFingerprint(historySummary.whole);
        return; // no history yet
    }
    if (fault != 0) {
        Text reason = path;
        appendLiteral(reason, ": ");
        if (fault == -1) {
            appendLiteral(reason, failureText(code));
        } else {
            appendLiteral(reason, "line ");
            appendNumber(reason, fault, 0);
            appendLiteral(reason, fault == 1 ? ": not the header of a history" : ": not a row of a history");
        }
        abortRun("Error in reading ", path, "", reason);
    }
    historySummary.exists = true;
    historySummary.size = reading.offset;
}

bool visitHistory(const Text& path, long long end, void (*visit)(const HistoryRow& row, void* context),
                  void* context) {
    Reading reading = {end, visit, context, 0, 0, false};
    int code = 0;
    return readLines(path, reading, code) == 0;
}

bool copyHistory(const Text& path, long long count, TextFile& file) {
    resetTextFile(historyFile);
    openForReading(historyFile, path);
    if (takeIoFailure() != 0) {
        return false;
    }
    const char* bytes = nullptr;
    int got;
    while (count > 0 && (got = nextRawBytes(historyFile, bytes)) > 0) {
        int take = got < count ? got : static_cast<int>(count);
        writeBytes(file, bytes, take);
        count -= take;
    }
    bool whole = count == 0 && !ioFailurePending();
    closeFile(historyFile);
    return whole;
}
