// The site's record of when its turns were published.
#include "site/turn_times.hpp"

#include "support/text.hpp"

#include <cstring>

namespace {

constexpr char recordTag[] = "Stelvix turn times 1";
// The latest second the pages can name: the end of the year 9999.
constexpr long long latestTime = 253402300799;

struct TurnTime {
    int turn;
    TurnTimes times;
};

// The record as read, and as this run settles it; each rising by turn.
struct TimesTable {
    // Only the first count places are meaningful; lowering count to 0 empties the table without
    // clearing the rest.
    int count;
    TurnTime turns[maxSiteFiles];
};
TimesTable recorded;
TimesTable settled;

// The number at at in the line (1 to digits digits), or -1; at moves past
// it and the blank after it.
long long numberAt(const char* line, int length, int& at, int digits) {
    int end = at;
    while (end < length && line[end] != ' ') {
        ++end;
    }
    std::uint64_t value = 0;
    bool read = parseDigits(line + at, end - at, digits, value);
    // When the number ends the line, at lands on length + 1, one beyond where a trailing blank
    // would leave it; readLine tells a fully used line by that.
    at = end + 1;
    return read ? static_cast<long long>(value) : -1;
}

// "53 1798156800 -" or "53 1798156800 1798243200", each turn once and
// rising; anything else is left out.
void readLine(const char* line, int length) {
    int at = 0;
    long long turn = numberAt(line, length, at, 9);
    long long published = numberAt(line, length, at, 12);
    // The dash must be the line's last character: in "53 1798156800 -", 15 characters long, at is
    // 14 after the second number. Testing the position first also keeps the read of line[at]
    // within the line.
    bool never = at == length - 1 && line[at] == '-';
    long long corrected = never ? -1 : numberAt(line, length, at, 12);
    bool whole = never || at == length + 1;
    // A turn equal to or below the last one kept is dropped, so the first of two duplicates wins
    // and the table stays sorted for the binary search in find.
    bool rising = recorded.count == 0 || recorded.turns[recorded.count - 1].turn < turn;
    if (turn < 0 || published < 0 || published > latestTime || corrected > latestTime ||
        (!never && corrected < 0) || !whole || !rising || recorded.count == maxSiteFiles) {
        return;
    }
    recorded.turns[recorded.count++] = TurnTime{static_cast<int>(turn), TurnTimes{published, corrected}};
}

// Halves the range until low is the first entry not below turn, then checks that it is the turn
// itself. With turns 3, 5 and 9 and a search for 5, the range goes from 0..3 to 0..1 to 1..1, and
// entry 1 matches. The pointer leads into the table and holds only until the table is filled
// again.
const TurnTime* find(const TimesTable& table, int turn) {
    int low = 0;
    int high = table.count;
    while (low < high) {
        int middle = (low + high) / 2;
        low = table.turns[middle].turn < turn ? middle + 1 : low;
        high = table.turns[middle].turn < turn ? high : middle;
    }
    return low < table.count && table.turns[low].turn == turn ? &table.turns[low] : nullptr;
}

void writeTime(TextFile& file, long long time) {
    if (time < 0) {
        writeLiteral(file, "-");
    } else {
        writeNumber(file, time);
    }
}

} // namespace

void readTurnTimes(StagedSite& site) {
    recorded.count = 0;
    int length = 0;
    const char* bytes = readSiteFile(site, turnTimesName, length);
    auto tag = static_cast<int>(sizeof recordTag - 1);
    // The length must exceed the tag's, so that both the comparison and the look at the newline
    // behind it stay within the bytes read.
    if (bytes == nullptr || length <= tag || std::memcmp(bytes, recordTag, sizeof recordTag - 1) != 0 ||
        bytes[tag] != '\n') {
        return;
    }
    for (int start = tag + 1; start < length;) {
        const char* end = static_cast<const char*>(
            std::memchr(bytes + start, '\n', static_cast<std::size_t>(length - start)));
        int lineEnd = end != nullptr ? static_cast<int>(end - bytes) : length;
        // A last line without its newline is skipped: it may have been cut short, and a cut number
        // would still read as a valid, earlier time.
        if (end != nullptr) {
            readLine(bytes + start, lineEnd - start);
        }
        start = lineEnd + 1;
    }
}

// Needs readTurnTimes first, and must itself come before timesOfTurn and writeTurnTimes, which
// look only at settled. Recorded turns missing from the given list are not carried over, and the
// list's rising order becomes the order find relies on.
void settleTurnTimes(const int* turns, int count, int thisTurn, bool correcting, long long madeAt) {
    settled.count = 0;
    for (int i = 0; i < count && i < maxSiteFiles; ++i) {
        const TurnTime* known = find(recorded, turns[i]);
        TurnTime time = known != nullptr ? *known : TurnTime{turns[i], TurnTimes{madeAt, -1}};
        // A corrected turn the record lacked gets madeAt for both times; one it knew keeps its
        // first publishing time.
        if (turns[i] == thisTurn && correcting) {
            time.times.corrected = madeAt;
        }
        settled.turns[settled.count++] = time;
    }
}

TurnTimes timesOfTurn(int turn) {
    const TurnTime* time = find(settled, turn);
    return time != nullptr ? time->times : TurnTimes{0, -1};
}

// Writes the form readLine takes back: single blanks between the fields, a dash for no correction,
// and a newline after every line, the last included.
bool writeTurnTimes(StagedSite& site, int tier) {
    TextFile& file = beginSiteFile(site, turnTimesName, tier);
    writeLiteral(file, recordTag);
    writeLiteral(file, "\n");
    for (int i = 0; i < settled.count; ++i) {
        const TurnTime& time = settled.turns[i];
        writeNumber(file, time.turn);
        writeLiteral(file, " ");
        writeTime(file, time.times.published);
        writeLiteral(file, " ");
        writeTime(file, time.times.corrected);
        writeLiteral(file, "\n");
    }
    return finishSiteFile(site);
}
