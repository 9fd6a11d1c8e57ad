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

// Where the next line end of each kind lies in the buffer; a value below
// the read position is stale and is searched again.
struct LineEndScan {
    int nextLineFeed;
    int nextCarriageReturn;
    int nextEndOfFile;
};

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
    // Order number of this file's first failure, 0 while none; tells which
    // of several files failed first.
    unsigned firstFailure;
    // The error code of that first failure.
    int failureCode;
    LineEndScan scan;
    Fingerprint print;
    unsigned char buffer[fileBufferSize];
};

// The file is closed and has met no failure.
void resetTextFile(TextFile& file);

// Opens an existing file for reading. A directory cannot be opened.
void openForReading(TextFile& file, const Text& path);
// Creates or truncates a file for writing.
void createForWriting(TextFile& file, const Text& path);

// Reads one line of at most 255 bytes; the rest of a longer line is skipped.
// CR LF, CR alone and LF alone each end a line; Ctrl-Z ends the file.
// Returns false, with an empty line, at the end of the file or while a
// failure is pending.
bool readLine(TextFile& file, Text& line);
// Skips bytes of code 32 or less (crossing line ends), reads one number
// word, then skips the rest of its line. A malformed word is a failure with
// the value 0; the end of the file gives 0 and no failure.
std::int32_t readNumber(TextFile& file);
// The next bytes of the file as they are, without line or Ctrl-Z rules:
// points bytes at them in the file's buffer (valid until the next read) and
// returns how many, 0 at the end or while a failure is pending.
int nextRawBytes(TextFile& file, const char*& bytes);
// Skips the first bytes when they are exactly these (a byte order mark);
// true when it did.
bool skipLeadingBytes(TextFile& file, const char* bytes);

// Fingerprints every byte of a file opened for reading, as it is read.
void startFileFingerprint(TextFile& file);
// Reads what is left of the file into its fingerprint and returns it;
// false when the rest cannot be read.
bool finishFileFingerprint(TextFile& file, std::uint64_t& value);

void writeBytes(TextFile& file, const char* bytes, int count);
void writeText(TextFile& file, const Text& text);
void writeLiteral(TextFile& file, const char* literal);
void writeLineEnd(TextFile& file);
void writeNumber(TextFile& file, std::int64_t value);

void closeTextFile(TextFile& file);

// No failure pending or counted, no malformed number remembered: the
// state of a new run.
void resetTextFileState();
// Forgets the malformed number last met.
void forgetInvalidNumber();

bool ioFailurePending();
// Returns the pending failure code (0 for none) and clears it.
int takeIoFailure();
// Clears the pending failure after a file that was only read has been
// closed: whatever went wrong there (a failed close, say) lost no data,
// and every read failure that matters was tested before.
void dropFailureOfReadFile();
bool isMissingFileFailure(int code);

// The line and the word of the malformed number that caused the last
// invalidNumberFailure.
int invalidNumberLine();
const Text& invalidNumberWord();

// For the platform's own file modules: record a failure on a file, open
// its handle, write out what its buffer holds, and mark it closed.
void failTextFile(TextFile& file, int code);
void openTextHandle(TextFile& file, const char* path, int flags, unsigned permissions);
void flushTextFile(TextFile& file);
void forgetHandle(TextFile& file);
