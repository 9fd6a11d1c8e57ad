// The parts of a framed table's lines.
#include "report/table_lines.hpp"

namespace {

constexpr char doubleVertical = '\xBA';

PairSequence sequenceOf(ColorPair color) {
    return pairSequence(color.foreground, color.background);
}

// Appends at the piece's current length without checking room, so the pieces must be kept within
// the 8 plain and 64 ANSI bytes. The longest plain one, textEnd, takes 5: the edge, two shades, CR
// and LF.
void addPlain(LinePiece& piece, const char* bytes, int count) {
    copyBytes(piece.plain + piece.plainLength, bytes, count);
    piece.plainLength = static_cast<std::uint8_t>(piece.plainLength + count);
}

void addAnsi(LinePiece& piece, const char* bytes, int count) {
    copyBytes(piece.ansi + piece.ansiLength, bytes, count);
    piece.ansiLength = static_cast<std::uint8_t>(piece.ansiLength + count);
}

void addBoth(LinePiece& piece, const char* bytes, int count) {
    addPlain(piece, bytes, count);
    addAnsi(piece, bytes, count);
}

void addColor(LinePiece& piece, const PairSequence& color) {
    addAnsi(piece, color.bytes, color.length);
}

void addPiece(LinePiece& piece, const LinePiece& more) {
    addPlain(piece, more.plain, more.plainLength);
    addAnsi(piece, more.ansi, more.ansiLength);
}

// A text line's start: the line's start, the frame colour once more when
// asked, the box's left edge, the text's colour.
LinePiece textStart(const TableStyle& style, const PairSequence& textColor, bool frameTwice) {
    // Works on a copy, so the style's lineStart must be complete before this is called and stays
    // unchanged by it.
    LinePiece piece = style.lineStart;
    if (frameTwice) {
        addColor(piece, style.frame);
    }
    addBoth(piece, &doubleVertical, 1);
    addColor(piece, textColor);
    return piece;
}

} // namespace

TableStyle styleOf(const RankConfig& config) {
    // The zeroed lengths matter: every piece below is built by appending at its current length.
    TableStyle style = {};
    style.backdrop = sequenceOf(config.backdropColor);
    style.shadow = sequenceOf(config.shadowColor);
    style.frame = sequenceOf(config.frameColor);
    style.heading = sequenceOf(config.headingColor);
    style.aliveRow = sequenceOf(config.aliveRowColor);
    style.deadRow = sequenceOf(config.deadRowColor);
    constexpr char shade[] = {lightShade, lightShade};
    addColor(style.lineStart, style.backdrop);
    addBoth(style.lineStart, shade, 2);
    addColor(style.lineStart, style.frame);
    addColor(style.lineEnd, style.shadow);
    addBoth(style.lineEnd, shade, 1);
    addColor(style.lineEnd, style.backdrop);
    addBoth(style.lineEnd, shade, 1);
    // Reset ahead of the CR LF, so the backdrop colour does not carry past the line's end; the
    // plain report gets no byte for it.
    addAnsi(style.lineEnd, "\x1b[0m", 4);
    addBoth(style.lineEnd, "\r\n", 2);
    style.headingStart = textStart(style, style.heading, false);
    style.headingStartTwice = textStart(style, style.heading, true);
    style.aliveStart = textStart(style, style.aliveRow, false);
    style.deadStart = textStart(style, style.deadRow, false);
    addColor(style.textEnd, style.frame);
    addBoth(style.textEnd, &doubleVertical, 1);
    // Copies lineEnd as it stands, so this must come after its last append.
    addPiece(style.textEnd, style.lineEnd);
    return style;
}

void putFramedLine(ReportText& out, const Table& table, char left, char fill, char right) {
    putPiece(out, table.style.lineStart);
    putText(out, &left, 1);
    // With 2 shades and an edge before the fill, and an edge and 2 shades after it, the line is 2
    // + 1 + 73 + 1 + 2 = 79 columns, the same as lineWidth.
    putRepeated(out, fill, contentWidth);
    putText(out, &right, 1);
    putPiece(out, table.style.lineEnd);
}

void putTextLine(ReportText& out, const Table& table, Text& text, const LinePiece& start) {
    // Pads the caller's own text, which stays changed after the call.
    padTo(text, contentWidth);
    putPiece(out, start);
    // Bytes to hide are replaced one for one, so the right edge keeps its column.
    putShowable(out, text);
    putPiece(out, table.style.textEnd);
}

// Sets no colour itself: the shade shows in whatever colours the ANSI report has in effect.
void putBackdropLine(ReportText& out, const Table& table) {
    putRepeated(out, lightShade, lineWidth);
    if (table.variant.resetsBeforeLineEnds) {
        putReset(out);
    }
    putText(out, "\r\n", 2);
}
