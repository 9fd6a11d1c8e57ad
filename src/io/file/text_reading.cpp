// Reading text files: lines and number words, the raw bytes, and the
// fingerprint of what was read.
#include "io/file/text_reading.hpp"

#include "io/file/buffer_reading.hpp"
#include "os/system.hpp"
#include "support/byte_words.hpp"
#include "support/number_word.hpp"

#include <cerrno>
#include <cstring>

namespace {

// The malformed number last met, for the message.
struct InvalidNumber {
    int line;
    Text word;
};
InvalidNumber invalidNumber = {0, {}};

// The word last read, kept for the message when it is no number.
Text takenWord;

// The kept file in force, for the end of the process, which can reach
// nothing else.
KeptFile* keptInForce = nullptr;

// A word that runs past the buffer's data, taken a byte at a time.
bool takeWordByBytes(TextFile& file, std::int32_t& value) {
    clearText(takenWord);
    NumberWord number;
    startNumberWord(number);
    int c = peekByte(file);
    while (c > ' ') {
        feedNumberWord(number, static_cast<unsigned char>(c));
        appendChar(takenWord, static_cast<char>(c));
        ++file.position;
        c = peekByte(file);
    }
    return numberWordValue(number, value);
}

// Takes the number word at the read position: false when it is no number
// (takenWord then holds it, value 0). A word that ends inside the buffer,
// as nearly all do, is read where it lies.
bool takeWord(TextFile& file, std::int32_t& value) {
    const unsigned char* start = file.buffer + file.position;
    int room = file.filled - file.position;
    int length = 0;
    while (length < room && start[length] > ' ') {
        ++length;
    }
    if (length == room) {
        return takeWordByBytes(file, value);
    }
    file.position += length;
    const char* word = reinterpret_cast<const char*>(start);
    if (parseNumberWord(word, length, value)) {
        return true;
    }
    clearText(takenWord);
    appendBytes(takenWord, word, length);
    return false;
}

// Takes the CR LF that ends a number's line, next the byte after it.
void endNumberLine(TextFile& file, int next) {
    file.position = next;
    ++file.line;
    file.afterCarriageReturn = false;
    file.lastLineLength = 0;
    file.lastLineEnd = LineEndKind::crLf;
    file.lastLineHadTab = false;
}

// Skips the rest of the line after a number word: as a rule its CR LF
// comes right after the word.
void skipRestOfLine(TextFile& file) {
    int at = file.position;
    if (at + 2 < file.filled && file.buffer[at] == '\r' && file.buffer[at + 1] == '\n') {
        endNumberLine(file, at + 2);
        return;
    }
    LineView rest;
    if (!takeLineInPlace(file, rest)) {
        takeLine(file, nullptr);
    }
}

// The usual number line, taken where it lies: one to nine digits, a minus
// sign before them or not, and a CR LF, with a byte after them inside the
// buffer's data. False, with nothing taken, for any other.
bool takeNumberLineInPlace(TextFile& file, std::int32_t& value) {
    const unsigned char* bytes = file.buffer;
    int last = file.filled - 3;
    bool negative = file.position <= last && bytes[file.position] == '-';
    int start = file.position + (negative ? 1 : 0);
    int at = start;
    std::uint32_t digits = 0;
    for (; at <= last && at - start < 9 && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
        digits = digits * 10 + static_cast<std::uint32_t>(bytes[at] - '0');
    }
    if (at == start || at > last || bytes[at] != '\r' || bytes[at + 1] != '\n') {
        return false;
    }
    value = static_cast<std::int32_t>(negative ? 0u - digits : digits);
    endNumberLine(file, at + 2);
    return true;
}

} // namespace

TextFile inputFile;

bool readLine(TextFile& file, Text& line) {
    LineView view;
    bool read = readLineView(file, line, view);
    if (view.bytes != line.bytes) {
        clearText(line);
        appendBytes(line, view.bytes, view.length);
    }
    return read;
}

bool readLineView(TextFile& file, Text& spare, LineView& view) {
    clearText(spare);
    view = {spare.bytes, 0};
    if (!readable(file)) {
        return false;
    }
    if (takeLineInPlace(file, view)) {
        return true;
    }
    if (peekByte(file) < 0) {
        return false;
    }
    takeLine(file, &spare);
    if (file.failure != 0) {
        clearText(spare);
        return false;
    }
    view.length = spare.length;
    return true;
}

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

std::int32_t readNumber(TextFile& file) {
    if (!readable(file)) {
        return 0;
    }
    std::int32_t value = 0;
    if (takeNumberLineInPlace(file, value)) {
        return value;
    }
    int c = peekByte(file);
    while (c >= 0 && c <= ' ') {
        takeBlank(file, c);
        c = peekByte(file);
    }
    if (c < 0) {
        return 0;
    }
    int wordLine = file.line;
    bool valid = takeWord(file, value);
    skipRestOfLine(file);
    if (file.failure != 0) {
        return 0;
    }
    if (!valid) {
        invalidNumber.line = wordLine;
        invalidNumber.word = takenWord;
        failTextFile(file, invalidNumberFailure);
    }
    return value;
}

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

int detachHandle(TextFile& file) {
    int handle = file.handle;
    forgetHandle(file);
    return handle;
}

void attachForReading(TextFile& file, int handle, long long offset) {
    resetTextFile(file);
    file.handle = handle;
    file.mode = FileMode::reading;
    if (systemCalls.seek(handle, offset) != 0) {
        failTextFile(file, errno);
    }
}

void keepFileOpen(TextFile& file, KeptFile& kept) {
    closeKeptFiles();
    kept = {true, detachHandle(file)};
    keptInForce = &kept;
}

void closeKeptFile(KeptFile& kept) {
    if (kept.open) {
        systemCalls.close(kept.handle);
    }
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
    int at = firstControlByte(start, count);
    while (at < count && start[at] != '\n' && start[at] != '\r' && start[at] != '\0') {
        ++at;
        at += firstControlByte(start + at, count - at);
    }
    return at < count && start[at] == '\0';
}

bool skipLeadingBytes(TextFile& file, const char* bytes) {
    int count = static_cast<int>(std::strlen(bytes));
    if (readable(file) && peekByte(file) >= 0 && file.filled - file.position >= count &&
        std::memcmp(file.buffer + file.position, bytes, static_cast<std::size_t>(count)) == 0) {
        file.position += count;
        return true;
    }
    return false;
}

void startFileFingerprint(TextFile& file) {
    file.fingerprinting = true;
    startFingerprint(file.print);
}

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
