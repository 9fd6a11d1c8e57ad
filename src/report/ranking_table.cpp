// One framed ranking table: three title lines, two heading lines and a row
// per empire, on a shaded backdrop with a drop shadow. Each line is built
// whole, then written.
#include "report/ranking_table.hpp"

#include "report/report_writer.hpp"
#include "report/table_lines.hpp"
#include "support/version.hpp"

#include <cstdint>
#include <cstring>

namespace {

constexpr int shadowWidth = 75;
constexpr int shadowIndent = 3;

// Where each column of a row starts, counted from 0 inside the box.
constexpr int idColumn = 26;
constexpr int planetsColumn = 29;
constexpr int productionColumn = 44;
constexpr int statusColumn = 65;
// The headings stand one column further right, the status one further left.
constexpr int planetsHeadingColumn = 30;
constexpr int productionHeadingColumn = 45;
constexpr int statusHeadingColumn = 64;

constexpr int idWidth = 2;
constexpr int planetsWidth = 3;
constexpr int productionWidth = 5;
constexpr int percentWidth = 3;

constexpr char topLeft = '\xC9';
constexpr char doubleHorizontal = '\xCD';
constexpr char topRight = '\xBB';
constexpr char separatorLeft = '\xC7';
constexpr char singleHorizontal = '\xC4';
constexpr char separatorRight = '\xB6';
constexpr char bottomLeft = '\xC8';
constexpr char bottomRight = '\xBC';

std::int64_t percentage(std::int64_t value, std::int64_t total) {
    // A zero total has no quotient; the field shows 0.
    return total == 0 ? 0 : value * 100 / total;
}

// The values a field of so many columns holds without growing: below
// 10, 100, 1000 and so on.
constexpr std::int64_t fieldLimits[] = {1, 10, 100, 1000, 10000, 100000};

// A number right-aligned in its field, as appendNumber writes it. Nearly
// every value of a table is 0 or more and fits its field: its digits are
// written in place, after the blanks.
void appendField(Text& text, std::int64_t value, int width) {
    if (value < 0 || value >= fieldLimits[width] || text.length + 8 > maxText) {
        appendNumber(text, value, width);
        return;
    }
    // Eight blanks in one store (the field is at most six wide), then the
    // digits over their end.
    char* start = text.bytes + text.length;
    __builtin_memcpy(start, "        ", 8);
    char* at = start + width;
    auto rest = static_cast<std::uint32_t>(value);
    do {
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    text.length += width;
}

// The current value, its share of the total, and the previous value.
void appendValueGroup(Text& text, std::int64_t current, std::int64_t total, std::int64_t last, int width) {
    appendField(text, current, width);
    appendLiteral(text, " (%");
    appendField(text, percentage(current, total), percentWidth);
    appendLiteral(text, ")/");
    appendField(text, last, width);
}

void putRow(ReportText& out, const Table& table, const PlayerRecord& record) {
    const TableSource& source = table.source;
    Text text = textOf(" ");
    appendText(text, record.name);
    padTo(text, idColumn);
    appendField(text, record.id, idWidth);
    padTo(text, planetsColumn);
    appendValueGroup(text, record.planetsCurrent, source.roster.totalPlanets, record.planetsLast,
                     planetsWidth);
    padTo(text, productionColumn);
    appendValueGroup(text, record.productionCurrent, source.roster.totalProduction, record.productionLast,
                     productionWidth);
    padTo(text, statusColumn);
    appendLiteral(text, record.alive != 0 ? "Alive" : "*DEAD*");
    putTextLine(out, table, text, record.alive != 0 ? table.style.aliveStart : table.style.deadStart);
}

// The lines every table has alike: each empire's row (numbered by its
// slot) and these, kept as the first table writes them.
enum class SharedLine : std::uint8_t { presenter, separator, planetsHeading, columnsHeading, bottomEdge };
constexpr int sharedLines = 5;
constexpr int keptLineCount = maxPlayers + sharedLines;

constexpr int keptNumber(SharedLine shared) {
    return maxPlayers + static_cast<int>(shared);
}

// The kept lines, where the first table gathered them in place in the
// files' buffers: valid while reportTextMoves() stays what it was.
struct KeptLine {
    const char* plain;
    const char* ansi;
    std::int16_t plainLength;
    std::int16_t ansiLength;
};
struct KeptLines {
    int moves;
    // A line not kept has no bytes.
    KeptLine lines[keptLineCount];
};
KeptLines keptLines;

void forgetKeptLines() {
    keptLines.moves = reportTextMoves();
    for (KeptLine& line : keptLines.lines) {
        line.plain = nullptr;
    }
}

// Puts the line again when it is kept.
bool putKeptLine(ReportText& out, int number) {
    if (keptLines.moves != reportTextMoves()) {
        forgetKeptLines();
    }
    const KeptLine& line = keptLines.lines[number];
    if (line.plain == nullptr) {
        return false;
    }
    putEach(out, line.plain, line.plainLength, line.ansi, line.ansiLength);
    endReportLine(out);
    return true;
}

// Ends the line built and keeps it, unless part of it went out already or
// it was not gathered in place.
void keepLine(ReportText& out, int number) {
    int plainLength = out.plainLength - out.plainLine;
    int ansiLength = out.ansiLength - out.ansiLine;
    if (!out.cut && out.inPlace && plainLength <= reportLineRoom && ansiLength <= reportLineRoom) {
        if (keptLines.moves != reportTextMoves()) {
            forgetKeptLines();
        }
        keptLines.lines[number] = {out.plain + out.plainLine, out.ansi + out.ansiLine,
                                   static_cast<std::int16_t>(plainLength),
                                   static_cast<std::int16_t>(ansiLength)};
    }
    endReportLine(out);
}

void putRows(ReportText& out, const Table& table, const std::uint8_t* order) {
    const Standings& standings = table.source.standings;
    for (int place = 0; place < standings.count; ++place) {
        int slot = order[place];
        if (!putKeptLine(out, slot)) {
            putRow(out, table, standings.empires[slot]);
            keepLine(out, slot);
        }
    }
}

void putHeadingLine(ReportText& out, const Table& table, Text& text, bool frameTwice) {
    putTextLine(out, table, text, frameTwice ? table.style.headingStartTwice : table.style.headingStart);
    endReportLine(out);
}

void putSeparator(ReportText& out, const Table& table) {
    if (!putKeptLine(out, keptNumber(SharedLine::separator))) {
        putFramedLine(out, table, separatorLeft, singleHorizontal, separatorRight);
        keepLine(out, keptNumber(SharedLine::separator));
    }
}

// The backdrop line above the box and the box's top edge, which casts no
// shadow: its right side is backdrop only.
void putTopEdge(ReportText& out, const Table& table) {
    if (table.variant.clearsScreen) {
        putAnsi(out, "\x1b[2J", 4);
    }
    putReset(out);
    putColor(out, table.style.backdrop);
    putBackdropLine(out, table);
    endReportLine(out);
    putPiece(out, table.style.lineStart);
    putText(out, &topLeft, 1);
    putRepeated(out, doubleHorizontal, contentWidth);
    putText(out, &topRight, 1);
    putColor(out, table.style.backdrop);
    putRepeated(out, lightShade, 2);
    if (table.variant.resetsBeforeLineEnds) {
        putReset(out);
    }
    putText(out, "\r\n", 2);
    endReportLine(out);
}

void putTitles(ReportText& out, const Table& table) {
    const TableSource& source = table.source;
    Text text = textOf(" Kyvorath Player Rankings created by ");
    appendLiteral(text, programTitle);
    putHeadingLine(out, table, text, table.variant.repeatsFirstFrameColor);

    if (!putKeptLine(out, keptNumber(SharedLine::presenter))) {
        text = textOf(" Presented to you by ");
        appendText(text, source.config.presenterName);
        putTextLine(out, table, text, table.style.headingStartTwice);
        keepLine(out, keptNumber(SharedLine::presenter));
    }

    text = textOf(table.variant.rankingTitle);
    appendText(text, source.roster.listingTitle);
    putHeadingLine(out, table, text, true);
}

void putHeadings(ReportText& out, const Table& table) {
    putSeparator(out, table);
    if (!putKeptLine(out, keptNumber(SharedLine::planetsHeading))) {
        Text text = textOf("");
        padTo(text, planetsHeadingColumn);
        appendLiteral(text, "Planets Owned");
        padTo(text, productionHeadingColumn);
        appendLiteral(text, "Production Points");
        putTextLine(out, table, text, table.style.headingStart);
        keepLine(out, keptNumber(SharedLine::planetsHeading));
    }
    if (!putKeptLine(out, keptNumber(SharedLine::columnsHeading))) {
        Text text = textOf(" Empire Name");
        padTo(text, idColumn);
        appendLiteral(text, "ID");
        padTo(text, planetsHeadingColumn);
        appendLiteral(text, "(Current/Last)");
        padTo(text, productionHeadingColumn);
        appendLiteral(text, "(Current/Last)");
        padTo(text, statusHeadingColumn);
        appendLiteral(text, "Status");
        putTextLine(out, table, text, table.style.headingStart);
        keepLine(out, keptNumber(SharedLine::columnsHeading));
    }
    putSeparator(out, table);
}

// The bottom edge, the shadow line under it (from column 4 to column 78)
// and the backdrop line that closes the table.
void putShadow(ReportText& out, const Table& table) {
    if (!putKeptLine(out, keptNumber(SharedLine::bottomEdge))) {
        putFramedLine(out, table, bottomLeft, doubleHorizontal, bottomRight);
        keepLine(out, keptNumber(SharedLine::bottomEdge));
    }
    putColor(out, table.style.backdrop);
    putRepeated(out, lightShade, shadowIndent);
    putColor(out, table.style.shadow);
    putRepeated(out, lightShade, shadowWidth);
    putColor(out, table.style.backdrop);
    putRepeated(out, lightShade, 1);
    if (table.variant.resetsBeforeLineEnds) {
        putReset(out);
        putText(out, "\r\n", 2);
        endReportLine(out);
        putColor(out, table.style.backdrop);
    } else {
        putText(out, "\r\n", 2);
        endReportLine(out);
    }
    putBackdropLine(out, table);
    if (table.variant.resetsAtEnd) {
        putReset(out);
    }
}

// The text of the tables as it is gathered.
ReportText gathered;

// The tables' style, joined by the first for all three.
struct KeptStyle {
    TableStyle style;
    bool joined;
};
KeptStyle keptStyle;

} // namespace

// The first table builds every line and keeps those all three share; the
// others put the kept ones again. Each table goes out whole at its end.
void writeRankingTable(const TableVariant& variant, const TableSource& source, const std::uint8_t* order) {
    if (variant.buildsRows) {
        forgetKeptLines();
    }
    if (variant.buildsRows || !keptStyle.joined) {
        keptStyle = {styleOf(source.config), true};
    }
    Table table{variant, source, keptStyle.style};
    startReportText(gathered);
    putTopEdge(gathered, table);
    putTitles(gathered, table);
    putHeadings(gathered, table);
    putRows(gathered, table, order);
    putShadow(gathered, table);
    writeReportText(gathered);
}
