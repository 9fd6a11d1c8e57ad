// The parts of a framed table's lines.
#include "report/table_lines.hpp"

namespace {

constexpr char doubleVertical = '\xBA';

PairSequence sequenceOf(ColorPair color) {
    return pairSequence(color.foreground, color.background);
}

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

} // namespace

TableStyle styleOf(const RankConfig& config) {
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
    addColor(style.rightEdge, style.frame);
    addBoth(style.rightEdge, &doubleVertical, 1);
    addColor(style.lineEnd, style.shadow);
    addBoth(style.lineEnd, shade, 1);
    addColor(style.lineEnd, style.backdrop);
    addBoth(style.lineEnd, shade, 1);
    addAnsi(style.lineEnd, "\x1b[0m", 4);
    addBoth(style.lineEnd, "\r\n", 2);
    return style;
}

void putFramedLine(ReportText& out, const Table& table, char left, char fill, char right) {
    putPiece(out, table.style.lineStart);
    putText(out, &left, 1);
    putRepeated(out, fill, contentWidth);
    putText(out, &right, 1);
    putPiece(out, table.style.lineEnd);
}

void putTextLine(ReportText& out, const Table& table, Text& text, const PairSequence& textColor,
                 bool frameTwice) {
    padTo(text, contentWidth);
    putPiece(out, table.style.lineStart);
    if (frameTwice) {
        putColor(out, table.style.frame);
    }
    putText(out, &doubleVertical, 1);
    putColor(out, textColor);
    putShowable(out, text);
    putPiece(out, table.style.rightEdge);
    putPiece(out, table.style.lineEnd);
}

void putBackdropLine(ReportText& out, const Table& table) {
    putRepeated(out, lightShade, lineWidth);
    if (table.variant.resetsBeforeLineEnds) {
        putReset(out);
    }
    putText(out, "\r\n", 2);
}
