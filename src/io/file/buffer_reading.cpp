// The buffer of a text file being read, as the readers take from it.
#include "io/file/buffer_reading.hpp"

#include "os/system.hpp"
#include "support/byte_words.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Where the line taken from the read position stops in the buffer: at its
// first CR, LF or Ctrl-Z, or at the end of the buffer's data. All three lie
// below 32, as a tab does, so one scan finds them eight bytes at a time and
// notes a tab on the way.
int lineStop(TextFile& file) {
    int at = file.position;
    for (;;) {
        at += firstControlByte(file.buffer + at, file.filled - at);
        if (at == file.filled) {
            return at;
        }
        unsigned char c = file.buffer[at];
        if (c == '\n' || c == '\r' || c == ctrlZ) {
            return at;
        }
        if (c == '\t') {
            file.lastLineHadTab = true;
        }
        ++at;
    }
}

void capture(ReadCapture& kept, const unsigned char* bytes, ssize_t count) {
    if (count > kept.capacity - kept.length) {
        kept.overflowed = true;
        return;
    }
    std::memcpy(kept.bytes + kept.length, bytes, static_cast<std::size_t>(count));
    kept.length += count;
}

} // namespace

bool fillBuffer(TextFile& file) {
    if (file.atEnd) {
        return false;
    }
    ssize_t got = systemCalls.read(file.handle, file.buffer, sizeof file.buffer);
    file.position = 0;
    if (got <= 0) {
        if (got < 0) {
            failTextFile(file, errno);
        }
        if (got == 0 && file.capture != nullptr) {
            file.capture->reachedEnd = true;
        }
        file.atEnd = true;
        file.filled = 0;
        return false;
    }
    file.filled = static_cast<int>(got);
    if (file.fingerprinting) {
        feedFingerprint(file.print, file.buffer, static_cast<std::size_t>(got));
    }
    if (file.capture != nullptr) {
        capture(*file.capture, file.buffer, got);
    }
    return true;
}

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

void takeBlank(TextFile& file, int c) {
    ++file.position;
    if (c == '\r' || (c == '\n' && !file.afterCarriageReturn)) {
        ++file.line;
    }
    file.afterCarriageReturn = c == '\r';
}

void takeLine(TextFile& file, Text* keep) {
    file.afterCarriageReturn = false;
    file.lastLineLength = 0;
    file.lastLineEnd = LineEndKind::none;
    file.lastLineHadTab = false;
    for (;;) {
        if (file.position >= file.filled && !fillBuffer(file)) {
            return;
        }
        int stop = lineStop(file);
        if (keep != nullptr) {
            appendBytes(*keep, reinterpret_cast<const char*>(file.buffer + file.position),
                        stop - file.position);
        }
        file.lastLineLength += stop - file.position;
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
        if (c == '\r' && peekByte(file) == '\n') {
            ++file.position;
            file.lastLineEnd = LineEndKind::crLf;
        }
        return;
    }
}
