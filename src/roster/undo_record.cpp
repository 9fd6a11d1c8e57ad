// The record of the last run, for --undo.
#include "roster/undo_record.hpp"

#include "io/file/file_copy.hpp"
#include "io/file/text_reading.hpp"
#include "io/path/path_trust.hpp"
#include "support/fingerprint.hpp"
#include "support/limits.hpp"

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace {

constexpr char recordTag[] = "Stelvix undo 1";
constexpr char spentLine[] = "nothing";

// The record and the files it copies are read through the run's one input
// file.
TextFile& recordFile = inputFile;

// The words of a line: numbers, or a fingerprint where hex says so.
struct Words {
    const Text& line;
    int at;
};

// Moves past the expected text only when all of it matches; otherwise the position stays, so
// number can try for a minus sign that need not be there.
bool word(Words& words, const char* expected) {
    int length = static_cast<int>(std::strlen(expected));
    if (words.at + length > words.line.length) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        if (words.line.bytes[words.at + i] != expected[i]) {
            return false;
        }
    }
    words.at += length;
    return true;
}

// Takes one blank, an optional minus and at most 18 digits, which cannot overflow 64 bits. A 19th
// digit is left standing and fails whatever is matched next. After a failure the position may have
// moved, so the callers stop at the first one.
bool number(Words& words, long long& value) {
    if (!word(words, " ")) {
        return false;
    }
    bool negative = word(words, "-");
    int digits = 0;
    value = 0;
    for (; words.at < words.line.length && digits < 18; ++words.at, ++digits) {
        char c = words.line.bytes[words.at];
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    return digits > 0;
}

bool hex(Words& words, std::uint64_t& value) {
    if (!word(words, " ") || words.at + fingerprintDigits > words.line.length) {
        return false;
    }
    bool parsed = parseFingerprint(words.line.bytes + words.at, fingerprintDigits, value);
    words.at += fingerprintDigits;
    return parsed;
}

} // namespace

// Writes a head of text lines, then the old index's bytes and the old history rows with nothing
// between them; the lengths in the head are all that tells them apart. Returns 0, EFBIG or EIO.
int writeUndoRecord(TextFile& file, const Text& indexPath, bool indexExisted, const OldIndexBytes* oldIndex,
                    std::uint64_t indexWritten, int historyHandle, const HistoryChange& history, bool site) {
    std::uint64_t oldPrint = 0;
    long long oldIndexLength = -1; // no index before this run
    bool kept = indexExisted && oldIndex != nullptr;
    int code = 0;
    if (kept) {
        oldIndexLength = oldIndex->length;
    } else if (indexExisted) {
        // The length stands in the head, ahead of the bytes, so an index that is not in memory is
        // read once for it here and again for the copy below.
        code = fingerprintFile(recordFile, indexPath, oldPrint, oldIndexLength, maxIndexBytes);
    }
    if (code != 0) {
        return code == EFBIG ? EFBIG : EIO;
    }
    long long rows = history.oldSize - history.keep;
    // An old size of 500 with 420 kept gives 80 bytes of rows to save, from offset 420 on. A
    // history that was not canonical gets -1 whatever its size.
    rows = !history.oldCanonical ? -1 : rows > maxIndexBytes ? rowsTooLarge : rows;
    writeLiteral(file, recordTag);
    writeLineEnd(file);
    writeLiteral(file, "index ");
    writeFingerprint(file, indexWritten);
    writeLiteral(file, " ");
    writeNumber(file, oldIndexLength);
    writeLineEnd(file);
    if (history.written) {
        writeLiteral(file, "history ");
        writeFingerprint(file, history.fingerprint);
        for (long long value : {history.size, history.keep, rows}) {
            writeLiteral(file, " ");
            writeNumber(file, value);
        }
    } else {
        writeLiteral(file, "history none");
    }
    writeLineEnd(file);
    if (site) {
        writeLiteral(file, "site");
        writeLineEnd(file);
    }
    writeLiteral(file, "---");
    writeLineEnd(file);
    bool read = true;
    if (kept) {
        writeBytes(file, oldIndex->bytes, static_cast<int>(oldIndexLength));
    } else if (oldIndexLength > 0) {
        read = copyFileBytes(recordFile, indexPath, 0, oldIndexLength, file);
    }
    if (history.written && rows > 0) {
        read = read && copyHandleBytes(recordFile, historyHandle, history.keep, rows, file);
    }
    return read ? 0 : EIO;
}

// The second line is not an index line, so readUndoRecord finds no record present in such a file.
void writeSpentUndoRecord(TextFile& file) {
    writeLiteral(file, recordTag);
    writeLineEnd(file);
    writeLiteral(file, spentLine);
    writeLineEnd(file);
}

UndoRecord readUndoRecord(const Text& path) {
    UndoRecord record{};
    FileStatus status;
    openForReading(recordFile, path, status);
    if (recordFile.failure != 0) {
        return record;
    }
    // Only a record of the run's user's or root's own is believed: anyone
    // else who may write its folder could claim any bytes as the old rows.
    record.refusal = status.kind != FileKind::regular   ? notRegularFailure
                     : !trustedOwner(status.owner)      ? foreignOwnerFailure
                     : status.size > maxUndoRecordBytes ? EFBIG
                                                        : 0;
    if (record.refusal != 0) {
        closeTextFile(recordFile);
        return record;
    }
    Text lines[4];
    long long header = 0;
    bool read = true;
    for (Text& line : lines) {
        // The line end must be CR LF, since the header's length counts two bytes for it: the tag
        // line of 14 characters counts 16. With another line end the offsets below would be wrong.
        read = read && readLine(recordFile, line) && recordFile.lastLineEnd == LineEndKind::crLf;
        header += line.length + 2;
    }
    // A run that wrote a site says so before the end of the head.
    record.site = read && textEquals(lines[3], "site");
    if (record.site) {
        // The closing line takes the place of the site line, so the one check of lines[3] below
        // serves heads with and without a site.
        read = readLine(recordFile, lines[3]) && recordFile.lastLineEnd == LineEndKind::crLf;
        header += lines[3].length + 2;
    }
    closeTextFile(recordFile);
    Words index{lines[1], 0};
    Words history{lines[2], 0};
    long long rows = 0;
    // The parts are matched from left to right, each starting where the last one stopped, so their
    // order here is the order in the line. The position must end at the line's length, which
    // refuses extra text after the last number.
    bool parsed = read && textEquals(lines[0], recordTag) && textEquals(lines[3], "---") &&
                  word(index, "index") && hex(index, record.indexWritten) &&
                  number(index, record.oldIndexLength) && index.at == lines[1].length;
    if (parsed && textEquals(lines[2], "history none")) {
        record.history = false;
    } else if (parsed) {
        record.history = true;
        parsed = word(history, "history") && hex(history, record.historyWritten) &&
                 number(history, record.historySize) && number(history, record.historyKeep) &&
                 number(history, rows) && history.at == lines[2].length;
    }
    record.oldIndexAt = header;
    // An old index length of -1, for no index before the run, takes no room. With a header of 100
    // bytes and an index of 250 the rows start at 350; with no index they start at 100.
    record.oldRowsAt = header + (record.oldIndexLength > 0 ? record.oldIndexLength : 0);
    record.oldRowsLength = rows;
    // Fields may already be filled from a head that failed further on, so they count only when
    // present is true.
    record.present = parsed;
    return record;
}
