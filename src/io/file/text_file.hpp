// Text files, each with its own failure.
//
// A failed operation leaves its failure on the file, and the file's first
// failure stays until it is opened or created again. While a file has
// failed, every read of it yields an empty text or 0 and every write to it
// does nothing; closing is still carried out. Callers test a file's
// failure where it matters, and no failure of one file stops another.
#pragma once

#include "io/path/paths.hpp"
#include "support/fingerprint.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include "os/open_flags.hpp"
#include <cstdint>

// Failure codes are errno values, plus this one for a malformed number word.
inline constexpr int invalidNumberFailure = 1000;

enum class FileMode : std::uint8_t { closed, reading, writing };

// How the last line read ended: CR LF, CR alone, LF alone, or with the
// file (its end or a Ctrl-Z).
enum class LineEndKind : std::uint8_t { none, crLf, carriageReturn, lineFeed };

// A line's first 255 bytes (or fewer) where they lie.
struct LineView {
    const char* bytes;
    int length;
};

// The bytes a file gives as it is read, kept where a caller asked (the
// index's, for its undo record): the whole file once its end was read and
// every byte fitted.
struct ReadCapture {
    char* bytes;
    long long capacity;
    long long length;
    bool overflowed;
    bool reachedEnd;
};

// A file starts a page, its state and the first 3.9 KB of its text in that
// page: a small file touches one page, and each 4 KB more one more.
struct alignas(4096) TextFile {
    int handle;
    FileMode mode;
    bool atEnd;
    // The last byte taken was a CR, so a LF right after it ends no line.
    bool afterCarriageReturn;
    bool fingerprinting;
    // Written to no file: what a check run writes to a device.
    bool discard;
    int position;
    int filled;
    // The line the next byte belongs to, counted from 1.
    int line;
    // How many bytes the last line read had, the ones past a text's room
    // included.
    int lastLineLength;
    LineEndKind lastLineEnd;
    // The last line read held a tab (found with the line ends' scan).
    bool lastLineHadTab;
    // The error code of the file's first failure since it was opened or
    // created, 0 while none.
    int failure;
    // Where the blocks read go too, or nullptr; forgotten when the file is
    // closed.
    ReadCapture* capture;
    Fingerprint print;
    unsigned char buffer[fileBufferSize];
};

// The file is closed and has met no failure.
void resetTextFile(TextFile& file);

// Opens an existing file for reading, with no failure yet. A directory
// cannot be opened.
void openForReading(TextFile& file, const Text& path);
// The same, with the status of the file opened, from its handle.
void openForReading(TextFile& file, const Text& path, FileStatus& opened);
// The same for the configuration, whose walk the run keeps from the start
// (kept_walks.hpp), and whose file it is: the status of the file opened,
// from its handle, and of the folder that holds it, from the walk.
void openKeptForReading(TextFile& file, const Text& path, FileStatus& opened, FileStatus& folder);
// Creates or truncates a file for writing, with no failure yet.
void createForWriting(TextFile& file, const Text& path);
// Opens a file for writing that is only its buffer, for bytes copied out of
// it: a write that would fill the buffer fails the file (EFBIG).
void openBufferOnly(TextFile& file);

void writeBytes(TextFile& file, const char* bytes, int count);
// Where count bytes can be written straight into the buffer: the file is
// being written, has not failed, and its buffer has more room than that;
// nullptr otherwise. wroteInPlace then counts those written there.
char* roomInPlace(TextFile& file, int count);
inline void wroteInPlace(TextFile& file, int count) {
    file.filled += count;
}
void writeText(TextFile& file, const Text& text);
void writeLiteral(TextFile& file, const char* literal);
void writeLineEnd(TextFile& file);
void writeNumber(TextFile& file, std::int64_t value);
// A fingerprint as its hexadecimal digits.
void writeFingerprint(TextFile& file, std::uint64_t value);

void closeTextFile(TextFile& file);
// The status of the file opened (its size, owner and kind); false with
// errno when the system cannot give it.
bool openedFileStatus(const TextFile& file, FileStatus& status);

bool isMissingFileFailure(int code);

// For the platform's own file modules: record a failure on the file (its
// first one stays), open its handle, write out what its buffer holds, and
// mark it closed.
void failTextFile(TextFile& file, int code);
void openTextHandle(TextFile& file, const char* path, int flags, unsigned permissions);
void flushTextFile(TextFile& file);
void forgetHandle(TextFile& file);
