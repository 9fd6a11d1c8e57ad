// What the last run changed, kept in a small file beside the index
// ("players.idx.undo") so that --undo can put it back: the index that run
// replaced, what it did to the history (where the turn it added or
// replaced starts, and the rows of a turn it replaced), and whether it
// wrote a site, which keeps its own undo set. Never a copy of the history.
#pragma once

#include "io/file/text_file.hpp"
#include "support/text.hpp"

#include <cstdint>

// The length a record gives the replaced rows it does not keep, being
// larger than an index may be.
inline constexpr long long rowsTooLarge = -2;

// What this run does to the history, for its record.
struct HistoryChange {
    bool written;
    // The file as this run writes it.
    std::uint64_t fingerprint;
    long long size;
    // Bytes of the old file that stay, and the old file's size: the bytes
    // between them are the rows of the turn this run replaces.
    long long keep;
    long long oldSize;
    // Whether the old file is byte for byte as this program writes it, so
    // its bytes from keep on are the replaced rows.
    bool oldCanonical;
};

// Writes the record of this run into file: the index at indexPath as it is
// before the commit (none when there is none; the bytes oldIndex holds when
// given, which the run read it as, else read from indexPath), the fingerprint of the index
// this run writes, and the history's change, reading the old history's
// replaced rows from the history the run holds open as historyHandle (rows larger than an index may be are
// not kept, their length given as rowsTooLarge: that run cannot be
// undone), and whether the run wrote a site (whose undo set names the same
// index). Returns 0, or the failure: EFBIG when the index has grown past
// its bound, EIO when an old file cannot be read again.
struct OldIndexBytes {
    const char* bytes;
    long long length;
};
int writeUndoRecord(TextFile& file, const Text& indexPath, bool indexExisted, const OldIndexBytes* oldIndex,
                    std::uint64_t indexWritten, int historyHandle, const HistoryChange& history, bool site);
// The record after an undo: nothing left to undo.
void writeSpentUndoRecord(TextFile& file);

struct UndoRecord {
    // A record of a run that can be undone.
    bool present;
    // Why the file at the record's name is not trusted as one (a failure
    // code: not a regular file, another user's than the run's or root's,
    // larger than a record can be); 0 when it is, or none is there.
    int refusal;
    std::uint64_t indexWritten;
    // The index before that run: where its bytes lie in the record, or
    // -1 when there was none.
    long long oldIndexAt;
    long long oldIndexLength;
    bool history;
    std::uint64_t historyWritten;
    long long historySize;
    long long historyKeep;
    // The replaced rows in the record; a length of -1 when that run rewrote
    // the history whole, and its old bytes are not kept, or rowsTooLarge.
    long long oldRowsAt;
    long long oldRowsLength;
    // That run wrote a site, whose undo set is in its folder.
    bool site;
};

// Reads the record at path; not present when there is none, it is spent,
// it is not one this program wrote, or it is refused unread.
UndoRecord readUndoRecord(const Text& path);
