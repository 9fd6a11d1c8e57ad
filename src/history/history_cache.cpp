// The history as the index's trailer describes it.
#include "history/history_cache.hpp"
#include "io/text_reading.hpp"

#include "history/history_file.hpp"

#include <cstring>

namespace {

// Whether a history of this size could hold that many turns, the last one
// starting there: the header line first, every turn at least one row of
// at least "1,,0,,0,0,0" and its line end. A damaged or forged line is
// dropped, and the history is then read row by row.
bool plausibleHistory(long long size, long long turn, long long turnStart) {
    constexpr long long headerLine = static_cast<long long>(sizeof historyHeader - 1) + 2;
    constexpr long long shortestRow = 13;
    constexpr long long maxTurn = 1000000000;
    return turn >= 1 && turn <= maxTurn && turnStart >= headerLine && turnStart < size &&
           turn * shortestRow <= size - headerLine && size - turnStart >= shortestRow;
}

// The bytes around where the cache says the last turn starts: the line end
// before it, then the turn's number and its comma.
struct TurnStart {
    int filled;
    char bytes[16];
};

void keepTurnStart(TurnStart& start, long long offset, const char* bytes, int count) {
    long long from = historyCache.lastTurnStart - 1;
    for (long long at = from + start.filled;
         start.filled < static_cast<int>(sizeof start.bytes) && at >= offset && at < offset + count; ++at) {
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

} // namespace

bool matchesCache(const Text& path, TextFile& historyFile) {
    if (!historyCache.present ||
        !plausibleHistory(historyCache.size, historyCache.lastTurn, historyCache.lastTurnStart)) {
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
    closeTextFile(historyFile);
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
