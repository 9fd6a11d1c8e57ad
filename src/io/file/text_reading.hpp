// Reading text files: lines and number words by the text file rules, the
// raw bytes, and the fingerprint of what was read.
#pragma once

#include "io/file/text_file.hpp"
#include "support/text.hpp"

#include <cstdint>

// The one file through which the run reads its inputs (the configuration,
// the index, the listing, the history, the undo record), which it reads one
// after another: one buffer serves them all.
extern TextFile inputFile;

// Reads one line of at most 255 bytes; the rest of a longer line is skipped.
// CR LF, CR alone and LF alone each end a line; Ctrl-Z ends the file.
// Returns false, with an empty line, at the end of the file or once the
// file has failed.
bool readLine(TextFile& file, Text& line);
// Reads one line as readLine does, without a copy when the line lies whole
// in the file's buffer: the view then shows it there, valid until the next
// read. Any other line is read into spare, which the view then shows.
bool readLineView(TextFile& file, Text& spare, LineView& view);
// Skips bytes of code 32 or less (crossing line ends), reads one number
// word, then skips the rest of its line. A malformed word is a failure with
// the value 0; the end of the file gives 0 and no failure.
std::int32_t readNumber(TextFile& file);
// Skips bytes of code 32 or less, as readNumber does, and says whether the
// file ends there (or has failed): no number word follows.
bool noWordFollows(TextFile& file);
// The next bytes of the file as they are, without line or Ctrl-Z rules:
// points bytes at them in the file's buffer (valid until the next read) and
// returns how many, 0 at the end or once the file has failed.
int nextRawBytes(TextFile& file, const char*& bytes);
// Gives up the file's handle without closing it, so that it can be read
// again later through attachForReading, and returns it; the file is then
// closed to the program, not to the system.
int detachHandle(TextFile& file);
// Reads the file open as handle from the byte at offset on, through file,
// which starts without a failure; one to get there is the file's.
void attachForReading(TextFile& file, int handle, long long offset);

// A file the run keeps open once it has read it, to read it again through
// the same handle (the history: the file it checked is the one it copies).
struct KeptFile {
    bool open;
    int handle;
};
// Keeps the open file's handle in kept, the kept file in force: it is
// closed by closeKeptFile, or at the end of the process however it ends.
void keepFileOpen(TextFile& file, KeptFile& kept);
void closeKeptFile(KeptFile& kept);
// Closes the kept file in force, if any: for the end of the process.
void closeKeptFiles();
// Skips the first bytes when they are exactly these (a byte order mark);
// true when it did.
bool skipLeadingBytes(TextFile& file, const char* bytes);
// Whether the file, just opened, holds UTF-16 text (as old editors save
// "Unicode"): it begins with a UTF-16 byte order mark, or its first line
// holds a NUL byte and it begins with no UTF-8 byte order mark. Takes
// nothing from the file.
bool looksLikeUtf16(TextFile& file);

// Fingerprints every byte of a file opened for reading, as it is read, or
// of a file written, as it is written out (fingerprintValue of its print
// once it is closed).
void startFileFingerprint(TextFile& file);
// Reads what is left of the file into its fingerprint and returns it;
// false when the rest cannot be read.
bool finishFileFingerprint(TextFile& file, std::uint64_t& value);

// The line and the word of the malformed number that caused the last
// invalidNumberFailure.
int invalidNumberLine();
const Text& invalidNumberWord();
// Forgets the malformed number last met: the state of a new run.
void startNumberFailures();
