// The buffer of a text file being read, as the readers take from it: 64 KiB
// blocks, each fingerprinted as it is read where asked, and lines whose ends
// are found eight or sixteen bytes at a time.
#pragma once

#include "io/file/text_file.hpp"
#include "support/byte_words.hpp"
#include "support/text.hpp"

#include <cerrno>

inline constexpr unsigned char ctrlZ = 26;

// Whether the file may be read now: it has not failed, and it is open for
// reading (else that is its failure). Asked at every line, so inline.
inline bool readable(TextFile& file) {
    if (file.failure != 0) {
        return false;
    }
    if (file.mode != FileMode::reading) {
        failTextFile(file, EBADF);
        return false;
    }
    return true;
}
// Reads the next block into the buffer; false at the end or on a failure.
bool fillBuffer(TextFile& file);
// The next byte without taking it, or -1 at the end of the file.
int peekByte(TextFile& file);
// Takes one byte of code 32 or less, counting the line ends among them.
void takeBlank(TextFile& file, int c);
// Takes the bytes up to and including the next line end; keeps those that
// fit in keep, when given.
void takeLine(TextFile& file, Text* keep);
// The usual line, taken without a copy: one that ends with a CR or LF, and
// the byte after that end, inside the buffer's data, with no other byte
// below 32 in it (a tab, a Ctrl-Z or another control byte takes the
// general way). False, with nothing taken, for any other line.
// Inline: it is the way of nearly every line.
inline bool takeLineInPlace(TextFile& file, LineView& view) {
    int start = file.position;
    int stop = start + firstControlByte(file.buffer + start, file.filled - start);
    if (stop + 1 >= file.filled) {
        return false;
    }
    unsigned char c = file.buffer[stop];
    if (c != '\r' && c != '\n') {
        return false;
    }
    int length = stop - start;
    view = {reinterpret_cast<const char*>(file.buffer + start), length < maxText ? length : maxText};
    file.afterCarriageReturn = false;
    file.lastLineLength = length;
    file.lastLineHadTab = false;
    ++file.line;
    bool crLf = c == '\r' && file.buffer[stop + 1] == '\n';
    file.lastLineEnd = crLf        ? LineEndKind::crLf
                       : c == '\r' ? LineEndKind::carriageReturn
                                   : LineEndKind::lineFeed;
    file.position = stop + (crLf ? 2 : 1);
    return true;
}
