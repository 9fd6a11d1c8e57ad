// The parts of a framed table's lines: the borders on the backdrop, the
// box's edges and a line of text in the box, each put into the text
// gathered for both reports.
#pragma once

#include "report/color_palette.hpp"
#include "report/report_writer.hpp"
#include "report/table_source.hpp"
#include "support/text.hpp"

#include <cstdint>

inline constexpr int lineWidth = 79;
inline constexpr int contentWidth = 73;
inline constexpr char lightShade = '\xB0';

// A piece every framed line has: its bytes in the plain report and in the
// ANSI report, colours and all.
struct LinePiece {
    std::uint8_t plainLength;
    std::uint8_t ansiLength;
    char plain[8];
    char ansi[64];
};

inline void putPiece(ReportText& out, const LinePiece& piece) {
    putEach(out, piece.plain, piece.plainLength, piece.ansi, piece.ansiLength);
}

// The configuration's colours as escape sequences, and the pieces made of
// them, joined once a table.
struct TableStyle {
    PairSequence backdrop;
    PairSequence shadow;
    PairSequence frame;
    PairSequence heading;
    PairSequence aliveRow;
    PairSequence deadRow;
    // Two shade characters in the backdrop colour, then the frame colour.
    LinePiece lineStart;
    // The shadow column and the backdrop column, then the line end.
    LinePiece lineEnd;
    // A text line's start: the line's start, the box's left edge and the
    // text's colour, for headings (with the frame colour twice, too) and
    // rows; and its end: the frame colour, the box's right edge, the line's
    // end.
    LinePiece headingStart;
    LinePiece headingStartTwice;
    LinePiece aliveStart;
    LinePiece deadStart;
    LinePiece textEnd;
};
TableStyle styleOf(const RankConfig& config);

// A table being written: what it shows, how it differs, its colours.
struct Table {
    const TableVariant& variant;
    const TableSource& source;
    const TableStyle& style;
};

// A box edge or separator between the borders, a whole line.
void putFramedLine(ReportText& out, const Table& table, char left, char fill, char right);
// A line of text between the box's left and right edges, padded to the
// box's width, after start (one of the style's text line starts).
void putTextLine(ReportText& out, const Table& table, Text& text, const LinePiece& start);
// The backdrop line: shade across, the line end.
void putBackdropLine(ReportText& out, const Table& table);
