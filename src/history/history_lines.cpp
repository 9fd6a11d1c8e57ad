// The lines of a CSV file as any CSV reader takes them.
#include "history/history_lines.hpp"
#include "io/file/text_reading.hpp"

#include "history/history_row.hpp"

#include <cstring>

namespace {

// The line that lies across two blocks, put together.
struct Carry {
    int length;
    char bytes[historyLineCapacity];
};
Carry carry;

// Where the line that starts at bytes ends: the first CR or LF, or count.
int lineLength(const char* bytes, int count) {
    const void* lineFeed = std::memchr(bytes, '\n', static_cast<std::size_t>(count));
    int length = lineFeed == nullptr ? count : static_cast<int>(static_cast<const char*>(lineFeed) - bytes);
    const void* carriageReturn = std::memchr(bytes, '\r', static_cast<std::size_t>(length));
    return carriageReturn == nullptr ? length
                                     : static_cast<int>(static_cast<const char*>(carriageReturn) - bytes);
}

// Hands the carried line to take, with its end.
bool takeCarried(LineTaker take, void* context, LineEnd end) {
    int length = carry.length;
    carry.length = 0;
    return take(carry.bytes, length, end, context);
}
} // namespace

LinesRead readCsvLines(TextFile& file, int capacity, LineTaker take, void* context) {
    int limit = capacity < historyLineCapacity ? capacity : historyLineCapacity;
    carry.length = 0;
    // The carried line ended with a CR at the end of a block: the next
    // block's first byte tells CR LF from CR alone.
    bool endsWithCarriageReturn = false;
    const char* bytes = nullptr;
    int count;
    while ((count = nextRawBytes(file, bytes)) > 0) {
        if (endsWithCarriageReturn) {
            endsWithCarriageReturn = false;
            bool crLf = bytes[0] == '\n';
            if (!takeCarried(take, context, crLf ? LineEnd::crLf : LineEnd::other)) {
                return LinesRead::refused;
            }
            bytes += crLf ? 1 : 0;
            count -= crLf ? 1 : 0;
        }
        while (count > 0) {
            int length = lineLength(bytes, count);
            if (carry.length + length > limit) {
                return LinesRead::tooLong;
            }
            bool blockEnds = length >= count - 1;
            if (blockEnds && (length == count || bytes[length] == '\r')) {
                // The line, or the end of a CR, goes on in the next block.
                std::memcpy(carry.bytes + carry.length, bytes, static_cast<std::size_t>(length));
                carry.length += length;
                endsWithCarriageReturn = length < count;
                break;
            }
            bool crLf = bytes[length] == '\r' && bytes[length + 1] == '\n';
            LineEnd end = crLf ? LineEnd::crLf : LineEnd::other;
            bool taken;
            if (carry.length == 0) {
                taken = take(bytes, length, end, context);
            } else {
                std::memcpy(carry.bytes + carry.length, bytes, static_cast<std::size_t>(length));
                carry.length += length;
                taken = takeCarried(take, context, end);
            }
            if (!taken) {
                return LinesRead::refused;
            }
            int used = length + (crLf ? 2 : 1);
            bytes += used;
            count -= used;
        }
    }
    if (file.failure != 0) {
        return LinesRead::whole;
    }
    if (endsWithCarriageReturn) {
        return takeCarried(take, context, LineEnd::other) ? LinesRead::whole : LinesRead::refused;
    }
    if (carry.length > 0 && !takeCarried(take, context, LineEnd::none)) {
        return LinesRead::refused;
    }
    return LinesRead::whole;
}
