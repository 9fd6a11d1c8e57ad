// Text files with the pending input/output failure shared by all of them.
#include "platform/text_file.hpp"

#include "platform/system.hpp"
#include "support/number_word.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Buffers text input and output in each file's own array and gathers failures in one shared code.
// Reading goes through peekByte, which refills the buffer as needed; lines and number words are
// built on it. Writing collects in writeBytes and reaches the system when the buffer fills or the
// file closes. The gates readable and writable stop both while a failure is pending, so one check
// after a series of operations is enough.
int pendingFailure = 0;
// Grows by one whenever a file meets its first failure, so the lower firstFailure marks the file
// that failed earlier.
unsigned failureCount = 0;

constexpr int ctrlZ = 26;

} // namespace

void failTextFile(TextFile& file, int code) {
    // Zero means nothing is pending, so a failure without a code becomes EIO. A later failure
    // replaces the shared code, but the file's order number stays.
    pendingFailure = code != 0 ? code : EIO;
    if (file.firstFailure == 0) {
        file.firstFailure = ++failureCount;
    }
}

namespace {

// Leaves firstFailure alone: closeFile ends here, and finishRunFile still reads that field
// afterwards.
void startFile(TextFile& file) {
    file.handle = -1;
    file.mode = FileMode::closed;
    file.atEnd = false;
    file.position = 0;
    file.filled = 0;
}

bool fillBuffer(TextFile& file) {
    // The end is sticky: after an end, an error or Ctrl-Z the system is not asked again, even once
    // the failure has been taken.
    if (file.atEnd) {
        return false;
    }
    ssize_t got = systemCalls.read(file.handle, file.buffer, sizeof file.buffer);
    if (got <= 0) {
        if (got < 0) {
            failTextFile(file, errno);
        }
        file.atEnd = true;
        return false;
    }
    file.position = 0;
    file.filled = static_cast<int>(got);
    return true;
}

// The next byte without taking it, or -1 at the end of the file.
int peekByte(TextFile& file) {
    if (file.position >= file.filled && !fillBuffer(file)) {
        return -1;
    }
    // The buffer holds unsigned bytes, so byte 255 stays 255 and cannot be mistaken for the -1 of
    // the end.
    int c = file.buffer[file.position];
    if (c == ctrlZ) {
        file.atEnd = true;
        // Discards what is left in the buffer, so the next peek reaches fillBuffer and finds atEnd
        // set.
        file.position = file.filled;
        return -1;
    }
    return c;
}

int nextByte(TextFile& file) {
    int c = peekByte(file);
    if (c >= 0) {
        ++file.position;
    }
    return c;
}

// Takes the bytes up to and including the next line end.
void skipLine(TextFile& file, Text* keep) {
    for (;;) {
        int c = nextByte(file);
        if (c < 0 || c == '\n') {
            return;
        }
        if (c == '\r') {
            // The LF may be the first byte of the next block; peekByte then refills and resets
            // position before it is stepped over.
            if (peekByte(file) == '\n') {
                ++file.position;
            }
            return;
        }
        // readNumber passes null to drop the bytes.
        if (keep != nullptr) {
            appendChar(*keep, static_cast<char>(c));
        }
    }
}

bool readable(TextFile& file) {
    if (pendingFailure != 0) {
        return false;
    }
    if (file.mode != FileMode::reading) {
        failTextFile(file, EBADF);
        return false;
    }
    return true;
}

bool writable(TextFile& file) {
    if (pendingFailure != 0) {
        return false;
    }
    if (file.mode != FileMode::writing) {
        failTextFile(file, EBADF);
        return false;
    }
    return true;
}

} // namespace

void flushTextFile(TextFile& file) {
    int done = 0;
    // A write may take only part: if 1000 of 4096 bytes go out, the next call offers the other
    // 3096.
    while (done < file.filled) {
        ssize_t put = systemCalls.write(file.handle, file.buffer + done,
                                        static_cast<size_t>(file.filled - done));
        if (put <= 0) {
            // A write of 0 bytes counts as a full disk; retrying it could loop forever.
            failTextFile(file, put < 0 ? errno : ENOSPC);
            break;
        }
        done += static_cast<int>(put);
    }
    // Unwritten bytes are dropped after a failure too, which leaves room in the buffer.
    file.filled = 0;
}

// The mode changes only on success, so callers test it to learn whether the file opened.
void openTextHandle(TextFile& file, const char* path, int flags, mode_t mode) {
    file.handle = systemCalls.open(path, flags, mode);
    if (file.handle < 0) {
        failTextFile(file, errno);
        return;
    }
    file.mode = (flags & O_ACCMODE) == O_RDONLY ? FileMode::reading : FileMode::writing;
}

// Closes nothing, so the file must not hold an open handle.
void resetTextFile(TextFile& file) {
    startFile(file);
    file.firstFailure = 0;
}

// The text must be shorter than pathCapacity, to leave a place for the final NUL.
bool toPath(const Text& text, char (&path)[pathCapacity]) {
    if (std::memchr(text.bytes, '\0', static_cast<std::size_t>(text.length)) != nullptr) {
        return false;
    }
    std::memcpy(path, text.bytes, static_cast<std::size_t>(text.length));
    path[text.length] = '\0';
    return true;
}

void openForReading(TextFile& file, const Text& path) {
    startFile(file);
    char name[pathCapacity];
    if (!toPath(path, name)) {
        failTextFile(file, EINVAL);
        return;
    }
    openTextHandle(file, name, O_RDONLY, 0);
    if (file.mode != FileMode::reading) {
        return;
    }
    struct stat status;
    if (systemCalls.fileStatus(file.handle, &status) == 0 && S_ISDIR(status.st_mode)) {
        systemCalls.close(file.handle);
        startFile(file);
        failTextFile(file, EISDIR);
    }
}

void createForWriting(TextFile& file, const Text& path) {
    startFile(file);
    char name[pathCapacity];
    if (!toPath(path, name)) {
        failTextFile(file, EINVAL);
        return;
    }
    openTextHandle(file, name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

bool readLine(TextFile& file, Text& line) {
    clearText(line);
    // The peek tells an empty line from the end of the file: a lone LF gives true with empty text,
    // no bytes at all give false.
    if (!readable(file) || peekByte(file) < 0) {
        return false;
    }
    skipLine(file, &line);
    // A read error in mid-line discards the part already gathered.
    if (pendingFailure != 0) {
        clearText(line);
        return false;
    }
    return true;
}

std::int32_t readNumber(TextFile& file) {
    if (!readable(file)) {
        return 0;
    }
    int c = peekByte(file);
    while (c >= 0 && c <= ' ') {
        ++file.position;
        c = peekByte(file);
    }
    if (c < 0) {
        return 0;
    }
    NumberWord word;
    startNumberWord(word);
    while (c > ' ') {
        feedNumberWord(word, static_cast<unsigned char>(c));
        ++file.position;
        c = peekByte(file);
    }
    // The byte that ended the word was only peeked at, so a line end right after the number is
    // still there to be found, and the next line is not swallowed.
    skipLine(file, nullptr);
    if (pendingFailure != 0) {
        return 0;
    }
    std::int32_t value = 0;
    if (!numberWordValue(word, value)) {
        failTextFile(file, invalidNumberFailure);
    }
    return value;
}

void writeBytes(TextFile& file, const char* bytes, int count) {
    if (!writable(file)) {
        return;
    }
    // A failed flush inside the loop ends it. With 4000 bytes held and 200 to add, 96 fill the
    // buffer, it is flushed, and 104 remain in it.
    while (count > 0 && pendingFailure == 0) {
        int room = fileBufferSize - file.filled;
        int part = count < room ? count : room;
        std::memcpy(file.buffer + file.filled, bytes, static_cast<std::size_t>(part));
        file.filled += part;
        bytes += part;
        count -= part;
        // Flushing as soon as the buffer is full means each pass starts with room for at least one
        // byte.
        if (file.filled == fileBufferSize) {
            flushTextFile(file);
        }
    }
}

void writeText(TextFile& file, const Text& text) {
    writeBytes(file, text.bytes, text.length);
}

void writeLiteral(TextFile& file, const char* literal) {
    writeBytes(file, literal, static_cast<int>(std::strlen(literal)));
}

void writeLineEnd(TextFile& file) {
    writeBytes(file, "\r\n", 2);
}

void writeNumber(TextFile& file, std::int64_t value) {
    Text digits;
    clearText(digits);
    appendNumber(digits, value, 0);
    writeText(file, digits);
}

void closeFile(TextFile& file) {
    if (file.mode == FileMode::closed) {
        failTextFile(file, EBADF);
        return;
    }
    if (file.mode == FileMode::writing) {
        // Must come before the close, while the handle can still take the buffered bytes.
        flushTextFile(file);
    }
    if (systemCalls.close(file.handle) != 0) {
        failTextFile(file, errno);
    }
    // Runs even when the close failed, so the same handle is not closed twice.
    startFile(file);
}

bool ioFailurePending() {
    return pendingFailure != 0;
}

// Clears only the shared code; each file keeps its firstFailure.
int takeIoFailure() {
    int code = pendingFailure;
    pendingFailure = 0;
    return code;
}

// The code is shared, so this also clears a failure left by another file. Take any failure of a
// written file first.
void dropFailureOfReadFile() {
    pendingFailure = 0;
}

bool isMissingFileFailure(int code) {
    return code == ENOENT;
}

