// One framed ranking table: three title lines, two heading lines and a row
// per empire, on a shaded backdrop with a drop shadow.
#include "report/ranking_table.hpp"

#include "report/report_writer.hpp"
#include "support/version.hpp"

#include <cstdint>

namespace {

constexpr int lineWidth = 79;
constexpr int contentWidth = 73;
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

constexpr char lightShade = '\xB0';
constexpr char topLeft = '\xC9';
constexpr char doubleHorizontal = '\xCD';
constexpr char topRight = '\xBB';
constexpr char doubleVertical = '\xBA';
constexpr char separatorLeft = '\xC7';
constexpr char singleHorizontal = '\xC4';
constexpr char separatorRight = '\xB6';
constexpr char bottomLeft = '\xC8';
constexpr char bottomRight = '\xBC';

constexpr Text noText = {0, {}};

void writeEdge(char left, char fill, char right) {
    writeBytesToSinks(&left, 1);
    writeRepeatedToSinks(fill, contentWidth);
    writeBytesToSinks(&right, 1);
}

// A box edge or separator between the borders.
void writeFramedLine(const TableSource& source, char left, char fill, char right) {
    writeLeftBorder(source.config);
    writeAnsiColor(source.config.frameColor);
    writeEdge(left, fill, right);
    writeRightBorder(source.config);
}

// A line of text between the box's left and right edges, padded to the
// box's width.
void writeTextLine(const TableSource& source, Text& line, ColorPair textColor, bool frameTwice) {
    padTo(line, contentWidth);
    writeLeftBorder(source.config);
    writeAnsiColor(source.config.frameColor);
    if (frameTwice) {
        writeAnsiColor(source.config.frameColor);
    }
    writeBytesToSinks(&doubleVertical, 1);
    writeAnsiColor(textColor);
    writeShowableToSinks(line);
    writeAnsiColor(source.config.frameColor);
    writeBytesToSinks(&doubleVertical, 1);
    writeRightBorder(source.config);
}

std::int64_t percentage(std::int64_t value, std::int64_t total) {
    // A zero total has no quotient; the field shows 0.
    return total == 0 ? 0 : value * 100 / total;
}

// The current value, its share of the total, and the previous value.
void appendValueGroup(Text& line, std::int64_t current, std::int64_t total, std::int64_t last, int width) {
    appendNumber(line, current, width);
    appendLiteral(line, " (%");
    appendNumber(line, percentage(current, total), percentWidth);
    appendLiteral(line, ")/");
    appendNumber(line, last, width);
}

// The rows of the first table, kept for the other two.
SavedLine savedRows[maxPlayers];

void buildRow(const TableSource& source, const PlayerRecord& record) {
    Text line = textOf(" ");
    appendText(line, record.name);
    padTo(line, idColumn);
    appendNumber(line, record.id, idWidth);
    padTo(line, planetsColumn);
    appendValueGroup(line, record.planetsCurrent, source.roster.totalPlanets, record.planetsLast,
                     planetsWidth);
    padTo(line, productionColumn);
    appendValueGroup(line, record.productionCurrent, source.roster.totalProduction, record.productionLast,
                     productionWidth);
    padTo(line, statusColumn);
    appendLiteral(line, record.alive != 0 ? "Alive" : "*DEAD*");
    writeTextLine(source, line, record.alive != 0 ? source.config.aliveRowColor : source.config.deadRowColor,
                  false);
}

// A row is the same in every table: built for the first, written again
// from what was kept for the others.
void writeRow(const TableSource& source, int slot, bool firstTable) {
    SavedLine& saved = savedRows[slot];
    if (!firstTable && saved.saved) {
        writeSavedLine(saved);
        return;
    }
    saveNextLine(saved);
    buildRow(source, source.standings.empires[slot]);
}

void writeBackdropLine(const TableVariant& variant) {
    writeRepeatedToSinks(lightShade, lineWidth);
    if (variant.resetsBeforeLineEnds) {
        writeAnsiReset();
    }
    writeLineToSinks(noText);
}

// The backdrop line above the box and the box's top edge, which casts no
// shadow: its right side is backdrop only.
void writeTopEdge(const TableSource& source, const TableVariant& variant) {
    if (variant.clearsScreen) {
        writeAnsiBytes("\x1b[2J", 4);
    }
    writeAnsiReset();
    writeAnsiColor(source.config.backdropColor);
    writeBackdropLine(variant);
    writeLeftBorder(source.config);
    writeAnsiColor(source.config.frameColor);
    writeEdge(topLeft, doubleHorizontal, topRight);
    writeAnsiColor(source.config.backdropColor);
    writeRepeatedToSinks(lightShade, 2);
    if (variant.resetsBeforeLineEnds) {
        writeAnsiReset();
    }
    writeLineToSinks(noText);
}

void writeTitles(const TableSource& source, const TableVariant& variant) {
    Text line = textOf(" Kyvorath Player Rankings created by ");
    appendLiteral(line, programTitle);
    writeTextLine(source, line, source.config.headingColor, variant.repeatsFirstFrameColor);

    line = textOf(" Presented to you by ");
    appendText(line, source.config.presenterName);
    writeTextLine(source, line, source.config.headingColor, true);

    line = textOf(variant.rankingTitle);
    appendText(line, source.roster.listingTitle);
    writeTextLine(source, line, source.config.headingColor, true);
}

void writeSeparator(const TableSource& source) {
    writeFramedLine(source, separatorLeft, singleHorizontal, separatorRight);
}

void writeHeadings(const TableSource& source) {
    writeSeparator(source);

    Text line = textOf("");
    padTo(line, planetsHeadingColumn);
    appendLiteral(line, "Planets Owned");
    padTo(line, productionHeadingColumn);
    appendLiteral(line, "Production Points");
    writeTextLine(source, line, source.config.headingColor, false);

    line = textOf(" Empire Name");
    padTo(line, idColumn);
    appendLiteral(line, "ID");
    padTo(line, planetsHeadingColumn);
    appendLiteral(line, "(Current/Last)");
    padTo(line, productionHeadingColumn);
    appendLiteral(line, "(Current/Last)");
    padTo(line, statusHeadingColumn);
    appendLiteral(line, "Status");
    writeTextLine(source, line, source.config.headingColor, false);

    writeSeparator(source);
}

// The bottom edge, the shadow line under it (from column 4 to column 78)
// and the backdrop line that closes the table.
void writeShadow(const TableSource& source, const TableVariant& variant) {
    writeFramedLine(source, bottomLeft, doubleHorizontal, bottomRight);
    writeAnsiColor(source.config.backdropColor);
    writeRepeatedToSinks(lightShade, shadowIndent);
    writeAnsiColor(source.config.shadowColor);
    writeRepeatedToSinks(lightShade, shadowWidth);
    writeAnsiColor(source.config.backdropColor);
    writeRepeatedToSinks(lightShade, 1);
    if (variant.resetsBeforeLineEnds) {
        writeAnsiReset();
        writeLineToSinks(noText);
        writeAnsiColor(source.config.backdropColor);
    } else {
        writeLineToSinks(noText);
    }
    writeBackdropLine(variant);
    if (variant.resetsAtEnd) {
        writeAnsiReset();
    }
}

} // namespace

void writeRankingTable(const TableVariant& variant, const TableSource& source, const std::uint8_t* order) {
    writeTopEdge(source, variant);
    writeTitles(source, variant);
    writeHeadings(source);
    for (int place = 0; place < source.standings.count; ++place) {
        writeRow(source, order[place], variant.buildsRows);
    }
    writeShadow(source, variant);
}
