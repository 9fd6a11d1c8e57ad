// Text files with the pending input/output failure shared by all of them.
//
// A failed operation leaves a failure pending. While one is pending, every
// read yields an empty text or 0 and every write does nothing; opening,
// creating and closing are still carried out, and a failure there replaces
// the pending one. Callers test and clear it with takeIoFailure.
#pragma once

#include "io/paths.hpp"
#include "support/fingerprint.hpp"
#include "support/text.hpp"

#include "os/open_flags.hpp"
#include <cstdint>

inline constexpr int fileBufferSize = 64 * 1024;

// Failure codes are errno values, plus this one for a malformed number word.
inline constexpr int invalidNumberFailure = 1000;

enum class FileMode : std::uint8_t { closed, reading, writing };

// How the last line read ended: CR LF, CR alone, LF alone, or with the
// file (its end or a Ctrl-Z).
enum class LineEndKind : std::uint8_t { none, crLf, carriageReturn, lineFeed };

struct TextFile {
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
    // Order number of this file's first failure, 0 while none; tells which
    // of several files failed first.
    unsigned firstFailure;
    // The error code of that first failure.
    int failureCode;
    Fingerprint print;
    unsigned char buffer[fileBufferSize];
};

// The file is closed and has met no failure.
void resetTextFile(TextFile& file);

// Opens an existing file for reading. A directory cannot be opened.
void openForReading(TextFile& file, const Text& path);
// The same, and whose file it is: the status of the file opened, from its
// handle, and of the folder that holds it, from the walk.
void openForReading(TextFile& file, const Text& path, FileStatus& opened, FileStatus& folder);
// Creates or truncates a file for writing.
void createForWriting(TextFile& file, const Text& path);

void writeBytes(TextFile& file, const char* bytes, int count);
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

// No failure pending or counted: the state of a new run.
void startFileFailures();

// The failure state all text files share: the pending failure (0 for
// none) and the failures so far, to number each file's first. Read at every
// line, so the test below is inline.
struct FileFailures {
    int pending;
    unsigned count;
};
extern FileFailures fileFailures;

inline bool ioFailurePending() {
    return fileFailures.pending != 0;
}
// Returns the pending failure code (0 for none) and clears it.
int takeIoFailure();
// Clears the pending failure after a file that was only read has been
// closed: whatever went wrong there (a failed close, say) lost no data,
// and every read failure that matters was tested before.
void dropFailureOfReadFile();
bool isMissingFileFailure(int code);

// For the platform's own file modules: record a failure on a file, open
// its handle, write out what its buffer holds, and mark it closed.
void failTextFile(TextFile& file, int code);
void openTextHandle(TextFile& file, const char* path, int flags, unsigned permissions);
void flushTextFile(TextFile& file);
void forgetHandle(TextFile& file);
