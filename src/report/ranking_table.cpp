// One framed ranking table: three title lines, two heading lines and a row
// per empire, on a shaded backdrop with a drop shadow.
#include "report/ranking_table.hpp"

#include "config/rank_config.hpp"
#include "report/report_writer.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"

#include <cstdint>

Text lineText;

namespace {

constexpr int lineWidth = 79;
constexpr int contentWidth = 73;
constexpr int shadowWidth = 75;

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

Text repeated(char c, int count) {
    Text text;
    clearText(text);
    appendRepeated(text, c, count);
    return text;
}

// Names and titles come from players and the game: control bytes in them
// would drive every terminal that shows the reports, so they show as "?".
Text showable(const Text& text) {
    Text shown = text;
    for (int i = 0; i < shown.length; ++i) {
        unsigned char c = static_cast<unsigned char>(shown.bytes[i]);
        if (c < 32 || c == 127) {
            shown.bytes[i] = '?';
        }
    }
    return shown;
}

Text edge(char left, char fill, char right) {
    Text text;
    clearText(text);
    appendChar(text, left);
    appendRepeated(text, fill, contentWidth);
    appendChar(text, right);
    return text;
}

void writeFramedLine(const Text& edgeText) {
    writeLeftBorder();
    writeAnsiColor(rankConfig.frameColor);
    writeAll(edgeText);
    writeRightBorder();
}

// A line of lineText between the box's left and right edges; the frame
// colour is written twice where the original layout does so.
void writeTextLine(ColorPair textColor, bool frameTwice) {
    Text vertical = repeated(doubleVertical, 1);
    writeLeftBorder();
    writeAnsiColor(rankConfig.frameColor);
    if (frameTwice) {
        writeAnsiColor(rankConfig.frameColor);
    }
    writeAll(vertical);
    writeAnsiColor(textColor);
    writeAll(showable(lineText));
    writeAnsiColor(rankConfig.frameColor);
    writeAll(vertical);
    writeRightBorder();
}

void startLine(const char* literal) {
    lineText = textOf(literal);
}

std::int64_t percentage(std::int64_t value, std::int64_t total) {
    // A zero total has no quotient; the field shows 0.
    return total == 0 ? 0 : value * 100 / total;
}

// The current value, its share of the total, and the previous value.
void appendValueGroup(std::int64_t current, std::int64_t total, std::int64_t last, int width) {
    appendNumber(lineText, current, width);
    appendLiteral(lineText, " (%");
    appendNumber(lineText, percentage(current, total), 3);
    appendLiteral(lineText, ")/");
    appendNumber(lineText, last, width);
}

void buildRow(const PlayerRecord& record) {
    startLine(" ");
    appendText(lineText, record.name);
    padTo(lineText, 26);
    appendNumber(lineText, record.id, 2);
    padTo(lineText, 29);
    appendValueGroup(record.planetsCurrent, totalPlanets, record.planetsLast, 3);
    padTo(lineText, 44);
    appendValueGroup(record.productionCurrent, totalProduction, record.productionLast, 5);
    padTo(lineText, 65);
    appendLiteral(lineText, record.alive != 0 ? "Alive" : "*DEAD*");
    padTo(lineText, contentWidth);
}

void writeBackdropLine(int tableNumber) {
    writeAll(repeated(lightShade, lineWidth));
    if (tableNumber > 1) {
        writeAnsi(resetSequence());
    }
    writeLineAll(textOf(""));
}

} // namespace

void writeRankingTable(const char* rankingTitle, int tableNumber) {
    bool laterTable = tableNumber > 1;

    if (!laterTable) {
        writeAnsi(textOf("\x1b[2J"));
    }
    writeAnsi(resetSequence());
    writeAnsiColor(rankConfig.backdropColor);
    writeBackdropLine(tableNumber);

    // The top edge casts no shadow: its right side is backdrop only.
    writeLeftBorder();
    writeAnsiColor(rankConfig.frameColor);
    writeAll(edge(topLeft, doubleHorizontal, topRight));
    writeAnsiColor(rankConfig.backdropColor);
    writeAll(plainBorder());
    if (laterTable) {
        writeAnsi(resetSequence());
    }
    writeLineAll(textOf(""));

    startLine(" Kyvorath Player Rankings created by Stelvix Version 1.1");
    padTo(lineText, contentWidth);
    writeTextLine(rankConfig.headingColor, tableNumber == 2);

    startLine(" Presented to you by ");
    appendText(lineText, rankConfig.presenterName);
    padTo(lineText, contentWidth);
    writeTextLine(rankConfig.headingColor, true);

    startLine(rankingTitle);
    appendText(lineText, listingTitle);
    padTo(lineText, contentWidth);
    writeTextLine(rankConfig.headingColor, true);

    Text separator = edge(separatorLeft, singleHorizontal, separatorRight);
    writeFramedLine(separator);

    startLine("");
    padTo(lineText, 30);
    appendLiteral(lineText, "Planets Owned");
    padTo(lineText, 45);
    appendLiteral(lineText, "Production Points");
    padTo(lineText, contentWidth);
    writeTextLine(rankConfig.headingColor, false);

    startLine(" Empire Name");
    padTo(lineText, 26);
    appendLiteral(lineText, "ID");
    padTo(lineText, 30);
    appendLiteral(lineText, "(Current/Last)");
    padTo(lineText, 45);
    appendLiteral(lineText, "(Current/Last)");
    padTo(lineText, 64);
    appendLiteral(lineText, "Status");
    padTo(lineText, contentWidth);
    writeTextLine(rankConfig.headingColor, false);

    writeFramedLine(separator);

    for (int slot = 0; slot < playerTable.count; ++slot) {
        const PlayerRecord& record = playerTable.slots[slot];
        buildRow(record);
        writeTextLine(record.alive != 0 ? rankConfig.aliveRowColor : rankConfig.deadRowColor,
                      false);
    }

    writeFramedLine(edge(bottomLeft, doubleHorizontal, bottomRight));

    // The shadow line: the box's shadow runs from column 4 to column 78.
    writeAnsiColor(rankConfig.backdropColor);
    writeAll(repeated(lightShade, 3));
    writeAnsiColor(rankConfig.shadowColor);
    writeAll(repeated(lightShade, shadowWidth));
    writeAnsiColor(rankConfig.backdropColor);
    if (laterTable) {
        writeAll(repeated(lightShade, 1));
        writeAnsi(resetSequence());
        writeLineAll(textOf(""));
        writeAnsiColor(rankConfig.backdropColor);
    } else {
        writeLineAll(repeated(lightShade, 1));
    }

    writeBackdropLine(tableNumber);
    if (tableNumber == 3) {
        writeAnsi(resetSequence());
    }
}
