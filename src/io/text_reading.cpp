// Reading text files: lines and number words, line ends found with memchr
// in 64 KiB blocks, each byte fingerprinted as it is read where asked.
#include "io/text_reading.hpp"

#include "os/system.hpp"
#include "support/number_word.hpp"

#include <cerrno>
#include <cstring>

namespace {

// This byte ends the text wherever it stands: peekByte and takeLine then set atEnd and drop the
// rest of the buffer. nextRawBytes passes it on as ordinary data.
constexpr unsigned char ctrlZ = 26;

// The malformed number last met, for the message.
struct InvalidNumber {
    int line;
    Text word;
};
// One record serves every file, so a later malformed number replaces an earlier one.
InvalidNumber invalidNumber = {0, {}};

} // namespace

TextFile inputFile;

namespace {

// The kept file in force, for the end of the process, which can reach
// nothing else.
KeptFile* keptInForce = nullptr;

} // namespace

namespace {

// Gate for the reading functions: a file that has already failed yields nothing more, and reading
// one not opened for reading is itself recorded, as EBADF.
bool readable(TextFile& file) {
    if (file.failure != 0) {
        return false;
    }
    if (file.mode != FileMode::reading) {
        failTextFile(file, EBADF);
        return false;
    }
    return true;
}

bool fillBuffer(TextFile& file) {
    // Once set, by the real end, a Ctrl-Z or a failed read, atEnd stops further reads here, so the
    // end stays the end however often it is asked for.
    if (file.atEnd) {
        return false;
    }
    ssize_t got = systemCalls.read(file.handle, file.buffer, sizeof file.buffer);
    file.position = 0;
    // The cached positions are indexes into the old block. -1 lies below every read position, so
    // nextOf searches the new block afresh.
    file.scan = {-1, -1, -1, -1};
    if (got <= 0) {
        if (got < 0) {
            failTextFile(file, errno);
        }
        file.atEnd = true;
        file.filled = 0;
        return false;
    }
    file.filled = static_cast<int>(got);
    // The whole block is fed at once, bytes after a Ctrl-Z included, so finishFileFingerprint has
    // to add only what was never read.
    if (file.fingerprinting) {
        feedFingerprint(file.print, file.buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Where the next byte c lies at or after the read position, or the end of
// the buffer's data when it holds none.
int nextOf(TextFile& file, int& cached, unsigned char c) {
    // A cached index at or past the read position is still the next one. With a tab cached at 50,
    // lines ending at 10, 20 and 30 reuse it without a search; a byte not found is cached as
    // filled, so its absence is also searched for once per block.
    if (cached < file.position) {
        const void* found = std::memchr(file.buffer + file.position, c,
                                        static_cast<std::size_t>(file.filled - file.position));
        cached = found == nullptr ? file.filled
                                  : static_cast<int>(static_cast<const unsigned char*>(found) - file.buffer);
    }
    return cached;
}

int earliest(int a, int b, int c) {
    int first = a < b ? a : b;
    return first < c ? first : c;
}

// The next byte without taking it, or -1 at the end of the file.
int peekByte(TextFile& file) {
    if (file.position >= file.filled && !fillBuffer(file)) {
        return -1;
    }
    int c = file.buffer[file.position];
    if (c == ctrlZ) {
        file.atEnd = true;
        file.position = file.filled;
        return -1;
    }
    return c;
}

// Takes one byte of code 32 or less, counting the line ends among them.
void takeBlank(TextFile& file, int c) {
    ++file.position;
    // CR LF counts once, at the CR. For CR LF LF the count rises by two: the first LF is skipped
    // and clears the flag, the second counts. The flag is kept in the file, so the pair is
    // recognised even when split between two blocks.
    if (c == '\r' || (c == '\n' && !file.afterCarriageReturn)) {
        ++file.line;
    }
    file.afterCarriageReturn = c == '\r';
}

// Takes the bytes up to and including the next line end; keeps those that
// fit in keep, when given.
void takeLine(TextFile& file, Text* keep) {
    file.afterCarriageReturn = false;
    file.lastLineLength = 0;
    file.lastLineEnd = LineEndKind::none;
    file.lastLineHadTab = false;
    for (;;) {
        // The file ended or failed inside the line: what was gathered stays, the line count does
        // not rise and lastLineEnd remains none.
        if (file.position >= file.filled && !fillBuffer(file)) {
            return;
        }
        int stop = earliest(nextOf(file, file.scan.nextLineFeed, '\n'),
                            nextOf(file, file.scan.nextCarriageReturn, '\r'),
                            nextOf(file, file.scan.nextEndOfFile, ctrlZ));
        if (nextOf(file, file.scan.nextTab, '\t') < stop) {
            file.lastLineHadTab = true;
        }
        if (keep != nullptr) {
            appendBytes(*keep, reinterpret_cast<const char*>(file.buffer + file.position),
                        stop - file.position);
        }
        file.lastLineLength += stop - file.position;
        // None of the three stop bytes is in this block, so the line goes on in the next one and
        // the loop refills the buffer.
        if (stop == file.filled) {
            file.position = stop;
            continue;
        }
        unsigned char c = file.buffer[stop];
        if (c == ctrlZ) {
            file.atEnd = true;
            file.position = file.filled;
            return;
        }
        file.position = stop + 1;
        ++file.line;
        file.lastLineEnd = c == '\n' ? LineEndKind::lineFeed : LineEndKind::carriageReturn;
        // The peek may refill the buffer when the CR was its last byte, so stop is no longer a
        // valid index after it.
        if (c == '\r' && peekByte(file) == '\n') {
            ++file.position;
            file.lastLineEnd = LineEndKind::crLf;
        }
        return;
    }
}

} // namespace

bool readLine(TextFile& file, Text& line) {
    clearText(line);
    // Peeking first tells an empty line, which returns true with an empty text, from the end of
    // the file, which returns false.
    if (!readable(file) || peekByte(file) < 0) {
        return false;
    }
    takeLine(file, &line);
    // A read that failed midway would leave a cut-off line, so the part already kept is thrown
    // away.
    if (file.failure != 0) {
        clearText(line);
        return false;
    }
    return true;
}

// Takes the blanks, line ends included, and stops at the first byte of the word, so a readNumber
// after it finds that word. A failed file also answers true, which ends a caller's loop.
bool noWordFollows(TextFile& file) {
    if (!readable(file)) {
        return true;
    }
    int c = peekByte(file);
    while (c >= 0 && c <= ' ') {
        takeBlank(file, c);
        c = peekByte(file);
    }
    return c < 0;
}

// Returns 0 at the end of the file and after a failure as well as for a written 0; noWordFollows
// and the file's failure tell these apart.
std::int32_t readNumber(TextFile& file) {
    if (!readable(file)) {
        return 0;
    }
    int c = peekByte(file);
    while (c >= 0 && c <= ' ') {
        takeBlank(file, c);
        c = peekByte(file);
    }
    if (c < 0) {
        return 0;
    }
    // Saved now because takeLine below moves the count on to the next line.
    int wordLine = file.line;
    Text word;
    clearText(word);
    NumberWord number;
    startNumberWord(number);
    while (c > ' ') {
        feedNumberWord(number, static_cast<unsigned char>(c));
        appendChar(word, static_cast<char>(c));
        ++file.position;
        c = peekByte(file);
    }
    // The rest of the line is dropped, so a line gives one number: "12 apples" followed by a line
    // "7" reads as 12, then 7.
    takeLine(file, nullptr);
    if (file.failure != 0) {
        return 0;
    }
    std::int32_t value = 0;
    if (!numberWordValue(number, value)) {
        invalidNumber.line = wordLine;
        invalidNumber.word = word;
        failTextFile(file, invalidNumberFailure);
    }
    return value;
}

// Hands out the buffer itself, without a copy: the bytes hold only until the next read on this
// file. What is left in the buffer comes first, then whole blocks; 0 means the end or a failure.
int nextRawBytes(TextFile& file, const char*& bytes) {
    if (!readable(file)) {
        return 0;
    }
    if (file.position >= file.filled) {
        ssize_t got = systemCalls.read(file.handle, file.buffer, sizeof file.buffer);
        if (got < 0) {
            failTextFile(file, errno);
        }
        file.position = 0;
        file.filled = got > 0 ? static_cast<int>(got) : 0;
    }
    bytes = reinterpret_cast<const char*>(file.buffer + file.position);
    int count = file.filled - file.position;
    file.position = file.filled;
    return count;
}

// The caller now owns the handle and must close it; the file no longer refers to it.
int detachHandle(TextFile& file) {
    int handle = file.handle;
    forgetHandle(file);
    return handle;
}

void attachForReading(TextFile& file, int handle, long long offset) {
    // The reset discards buffered bytes and any earlier failure, so the first read takes its block
    // from the offset.
    resetTextFile(file);
    file.handle = handle;
    file.mode = FileMode::reading;
    if (systemCalls.seek(handle, offset) != 0) {
        failTextFile(file, errno);
    }
}

void keepFileOpen(TextFile& file, KeptFile& kept) {
    // Closing comes first, so at most one kept file is in force, and reusing the same record does
    // not overwrite a handle still open. The record must outlive its time in force, since only its
    // address is stored.
    closeKeptFiles();
    kept = {true, detachHandle(file)};
    keptInForce = &kept;
}

void closeKeptFile(KeptFile& kept) {
    if (kept.open) {
        systemCalls.close(kept.handle);
    }
    // Marking it closed makes a second call harmless: the handle number is not closed again after
    // the system may have reused it.
    kept = {false, -1};
    if (keptInForce == &kept) {
        keptInForce = nullptr;
    }
}

void closeKeptFiles() {
    if (keptInForce != nullptr) {
        closeKeptFile(*keptInForce);
    }
}

// Judges only the block in the buffer and takes no text, so reading can start normally afterwards.
bool looksLikeUtf16(TextFile& file) {
    if (peekByte(file) < 0 && file.filled == 0) {
        return false;
    }
    const unsigned char* start = file.buffer + file.position;
    int count = file.filled - file.position;
    if (count >= 2 && ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF))) {
        return true;
    }
    // A UTF-8 byte order mark says what the text is.
    if (count >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) {
        return false;
    }
    // The first line as far as the buffer holds it: UTF-16 text of ASCII
    // letters has a NUL byte beside each.
    int end = earliest(nextOf(file, file.scan.nextLineFeed, '\n'),
                       nextOf(file, file.scan.nextCarriageReturn, '\r'), file.filled);
    return std::memchr(start, '\0', static_cast<std::size_t>(end - file.position)) != nullptr;
}

// All or nothing: the bytes are skipped only if the buffer already holds the full sequence, as no
// further block is read to complete it.
bool skipLeadingBytes(TextFile& file, const char* bytes) {
    int count = static_cast<int>(std::strlen(bytes));
    if (readable(file) && peekByte(file) >= 0 && file.filled - file.position >= count &&
        std::memcmp(file.buffer + file.position, bytes, static_cast<std::size_t>(count)) == 0) {
        file.position += count;
        return true;
    }
    return false;
}

// Call it before the first read; a block already in the buffer would be missing from the
// fingerprint.
void startFileFingerprint(TextFile& file) {
    file.fingerprinting = true;
    startFingerprint(file.print);
}

// Reads on to the real end of the file, past any Ctrl-Z, so the value covers every byte. A failed
// read returns false and leaves value untouched.
bool finishFileFingerprint(TextFile& file, std::uint64_t& value) {
    if (file.mode != FileMode::reading || !file.fingerprinting) {
        return false;
    }
    for (;;) {
        ssize_t got = systemCalls.read(file.handle, file.buffer, sizeof file.buffer);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        feedFingerprint(file.print, file.buffer, static_cast<std::size_t>(got));
    }
    // The buffer now holds none of the file's unread text.
    file.atEnd = true;
    file.position = file.filled = 0;
    value = fingerprintValue(file.print);
    return true;
}

int invalidNumberLine() {
    return invalidNumber.line;
}

const Text& invalidNumberWord() {
    return invalidNumber.word;
}

void startNumberFailures() {
    invalidNumber = {0, {}};
}
