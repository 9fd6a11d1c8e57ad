// The history as the run that last wrote it knew it.
#include "history/written_history.hpp"
#include "io/file/text_reading.hpp"

#include "history/history_row.hpp"
#include "history/history_summary.hpp"
#include "support/fingerprint.hpp"

#include <cstring>

namespace {

// Whether a history of this size could hold that many turns, the last one
// starting there: the header line first, every turn at least one row of
// at least "1,,0,,0,0,0" and its line end. A damaged or forged line is
// dropped, and the history is then read row by row.
bool plausibleHistory(long long size, long long turn, long long turnStart) {
    // 43 bytes of names and the CR LF make 45, the earliest place a turn can start.
    constexpr long long headerLine = static_cast<long long>(sizeof historyHeader - 1) + 2;
    constexpr long long shortestRow = 13;
    constexpr long long maxTurn = 1000000000;
    // The turn's range is tested before the product, which therefore stays within 13,000,000,000
    // and cannot overflow. A file of 100 bytes has 55 after the header, so turn 4 (52 bytes)
    // passes and turn 5 (65) does not.
    return turn >= 1 && turn <= maxTurn && turnStart >= headerLine && turnStart < size &&
           turn * shortestRow <= size - headerLine && size - turnStart >= shortestRow;
}

// The bytes around where the cache says the last turn starts: the line end
// before it, then the turn's number and its comma.
struct TurnStart {
    // Counts the bytes gathered so far, and so also tells which file position is wanted next. The
    // largest plausible turn needs 12 bytes: a line feed, ten digits and a comma.
    int filled;
    char bytes[16];
};

// Called for every block in file order, since the wanted bytes may lie across two. With a turn
// start of 65536 and blocks of 65536 bytes, the first block gives only the line feed at 65535 and
// the second goes on from the digits. Blocks that lie elsewhere add nothing.
void keepTurnStart(TurnStart& start, const WrittenHistory& written, long long offset, const char* bytes,
                   int count) {
    long long from = written.lastTurnStart - 1;
    for (long long at = from + start.filled;
         start.filled < static_cast<int>(sizeof start.bytes) && at >= offset && at < offset + count; ++at) {
        start.bytes[start.filled++] = bytes[at - offset];
    }
}

bool turnStartsThere(const TurnStart& start, const WrittenHistory& written) {
    char digits[decimalCapacity];
    int first = formatDecimal(written.lastTurn, digits);
    int length = decimalCapacity - first;
    // The count is checked first, so bytes that were never gathered are not compared. The comma
    // must follow the digits, or turn 12 would also match a row of turn 123.
    return start.filled >= length + 2 && start.bytes[0] == '\n' &&
           std::memcmp(start.bytes + 1, digits + first, static_cast<std::size_t>(length)) == 0 &&
           start.bytes[length + 1] == ',';
}

} // namespace

WrittenHistory writtenHistoryOf(const Text& line) {
    WrittenHistory written = {};
    long long numbers[5] = {};
    int field = 0;
    int at = 0;
    for (; field < 5 && at < line.length; ++field) {
        int end = at;
        while (end < line.length && line.bytes[end] != ' ') {
            ++end;
        }
        std::uint64_t value = 0;
        bool hex = field == 1 || field == 4;
        constexpr int maxDigits = 18;
        // The second and fifth fields are fingerprints in hex, the others decimal. Eighteen
        // decimal digits fit in a signed 64-bit number, so the cast below cannot turn a size or an
        // offset negative.
        if (hex ? !parseFingerprint(line.bytes + at, end - at, value)
                : !parseDigits(line.bytes + at, end - at, maxDigits, value)) {
            return written;
        }
        numbers[field] = static_cast<long long>(value);
        // Steps over the blank; after a field that ends the line this lands one past its length,
        // which ends the loop.
        at = end + 1;
    }
    // A turn past any a history can hold would not survive the cast.
    constexpr long long maxTurn = 1000000000;
    // All five fields must have been read with nothing after them, so a line with a sixth field is
    // refused as a whole.
    if (field == 5 && at >= line.length && numbers[2] <= maxTurn) {
        written = {true,
                   numbers[0],
                   static_cast<std::uint64_t>(numbers[1]),
                   static_cast<int>(numbers[2]),
                   numbers[3],
                   static_cast<std::uint64_t>(numbers[4])};
    }
    return written;
}

// Must keep the field order and single blanks that writtenHistoryOf expects. A history that is not
// present gives an empty line, which is read back as not present.
Text historyLineOf(const WrittenHistory& history) {
    Text line;
    clearText(line);
    if (!history.present) {
        return line;
    }
    char digits[fingerprintDigits];
    appendNumber(line, history.size, 0);
    appendChar(line, ' ');
    formatHex(history.fingerprint, fingerprintDigits, digits);
    appendBytes(line, digits, fingerprintDigits);
    appendChar(line, ' ');
    appendNumber(line, history.lastTurn, 0);
    appendChar(line, ' ');
    appendNumber(line, history.lastTurnStart, 0);
    appendChar(line, ' ');
    formatHex(history.lastTitleFingerprint, fingerprintDigits, digits);
    appendBytes(line, digits, fingerprintDigits);
    return line;
}

bool mayMatchWrittenHistory(const WrittenHistory& written) {
    return written.present && plausibleHistory(written.size, written.lastTurn, written.lastTurnStart);
}

// Reads the file once, counting offsets from 0, which is why it must be open at its start. The
// cheap test of the line's own numbers comes first and spares the reading when they cannot agree.
bool matchesWrittenHistory(const WrittenHistory& written, TextFile& historyFile,
                           HistorySummary& historySummary) {
    if (!mayMatchWrittenHistory(written)) {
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
        keepTurnStart(turnStart, written, offset, bytes, count);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes);
        // Only one block can hold the turn's first byte, as a start equal to the block's end
        // belongs to the next. That block is fed in two parts, and the running fingerprint is
        // copied between them, so the bytes before the turn need no second pass. With offset 65536
        // and a turn start of 66000, head is 464.
        if (offset <= written.lastTurnStart && written.lastTurnStart < offset + count) {
            std::size_t head = static_cast<std::size_t>(written.lastTurnStart - offset);
            feedFingerprint(whole, data, head);
            beforeLastTurn = whole;
            feedFingerprint(whole, data + head, static_cast<std::size_t>(count) - head);
        } else {
            feedFingerprint(whole, data, static_cast<std::size_t>(count));
        }
        offset += count;
    }
    // The loop also ends on a read failure, so that is told apart from the end of the file before
    // anything is compared.
    bool read = historyFile.failure == 0;
    if (!read || offset != written.size || fingerprintValue(whole) != written.fingerprint ||
        written.lastTurnStart >= offset || !turnStartsThere(turnStart, written)) {
        return false;
    }
    // The summary is touched only once every check has passed. The title's fingerprint comes from
    // the trailer's line, not from the rows just read.
    historySummary.exists = true;
    historySummary.lastTurn = written.lastTurn;
    historySummary.lastTitleFingerprint = written.lastTitleFingerprint;
    historySummary.lastTurnStart = written.lastTurnStart;
    historySummary.size = offset;
    historySummary.beforeLastTurn = beforeLastTurn;
    historySummary.whole = whole;
    return true;
}
