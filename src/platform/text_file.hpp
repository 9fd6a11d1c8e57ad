// Text files with the pending input/output failure shared by all of them.
//
// A failed operation leaves a failure pending. While one is pending, every
// read yields an empty text or 0 and every write does nothing; opening,
// creating and closing are still carried out, and a failure there replaces
// the pending one. Callers test and clear it with takeIoFailure.
#pragma once

#include "support/text.hpp"

#include <cstdint>
#include <sys/types.h>

inline constexpr int fileBufferSize = 4096;
inline constexpr int pathCapacity = 4096;

// Failure codes are errno values, plus this one for a malformed number word.
inline constexpr int invalidNumberFailure = 1000;

enum class FileMode : std::uint8_t { closed, reading, writing };

struct TextFile {
    int handle;
    FileMode mode;
    bool atEnd;
    int position;
    int filled;
    // Order number of this file's first failure, 0 while none; tells which
    // of several files failed first.
    unsigned firstFailure;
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

void writeBytes(TextFile& file, const char* bytes, int count);
void writeText(TextFile& file, const Text& text);
void writeLiteral(TextFile& file, const char* literal);
void writeLineEnd(TextFile& file);
void writeNumber(TextFile& file, std::int64_t value);

void closeFile(TextFile& file);

bool ioFailurePending();
// Returns the pending failure code (0 for none) and clears it.
int takeIoFailure();
// Clears the pending failure after a file that was only read has been
// closed: whatever went wrong there (a failed close, say) lost no data,
// and every read failure that matters was tested before.
void dropFailureOfReadFile();
bool isMissingFileFailure(int code);

// Copies a text into a NUL-terminated path; false when it holds a NUL byte,
// which no file name can contain.
bool toPath(const Text& text, char (&path)[pathCapacity]);

// For the platform's own file modules: record a failure on a file, open
// its handle, and write out what its buffer holds.
void failTextFile(TextFile& file, int code);
void openTextHandle(TextFile& file, const char* path, int flags, mode_t mode);
void flushTextFile(TextFile& file);
