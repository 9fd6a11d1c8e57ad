// Standard output as a text stream with a failure state of its own.
#include "io/proc/console.hpp"

#include "io/proc/process_start.hpp"
#include "os/system.hpp"
#include "support/code_page.hpp"
#include "support/copy.hpp"
#include "support/limits.hpp"

#include <cstring>

namespace {

constexpr int consoleHandle = 1;

// A page of its own: its state and the first bytes of its text share one,
// so a run's console bytes touch as few pages as they fill.
struct alignas(4096) Console {
    bool writeThrough;
    bool convertToUtf8;
    // A terminal that is not UTF-8 takes bytes 0x80 to 0x9F as C1 control
    // codes (CSI, OSC): in table text they are shown as "?".
    bool maskControls;
    bool failed;
    int filled;
    char buffer[consoleBufferSize];
};

Console console;

} // namespace

void startConsole() {
    // Standard output closed at the start is the null device now: it
    // fails as a console write does, so the run still says so.
    console.failed = standardOutputWasClosed();
    console.filled = 0;
    ConsoleKind kind = systemCalls.consoleKind(consoleHandle);
    console.writeThrough = kind != ConsoleKind::file;
    console.convertToUtf8 = kind == ConsoleKind::utf8Terminal;
    console.maskControls = kind == ConsoleKind::terminal;
}

void flushConsole() {
    int done = 0;
    while (done < console.filled && !console.failed) {
        ssize_t put = systemCalls.write(consoleHandle, console.buffer + done,
                                        static_cast<size_t>(console.filled - done));
        if (put <= 0) {
            console.failed = true;
        } else {
            done += static_cast<int>(put);
        }
    }
    console.filled = 0;
}

namespace {

// Writes what does not fit the buffer's room in parts, and on a terminal
// each line as soon as it is complete.
[[gnu::noinline]] void consoleWriteInParts(const char* bytes, int count) {
    bool endsLine = console.writeThrough && count > 0 &&
                    std::memchr(bytes, '\n', static_cast<std::size_t>(count)) != nullptr;
    while (count > 0 && !console.failed) {
        int room = consoleBufferSize - console.filled;
        int part = count < room ? count : room;
        std::memcpy(console.buffer + console.filled, bytes, static_cast<std::size_t>(part));
        console.filled += part;
        bytes += part;
        count -= part;
        if (console.filled == consoleBufferSize) {
            flushConsole();
        }
    }
    if (endsLine) {
        flushConsole();
    }
}

} // namespace

void consoleWrite(const char* bytes, int count) {
    // A file or a pipe takes what fits the buffer's room at once.
    if (!console.writeThrough && !console.failed && count >= 0 &&
        count < consoleBufferSize - console.filled) {
        copyBytes(console.buffer + console.filled, bytes, count);
        console.filled += count;
        return;
    }
    consoleWriteInParts(bytes, count);
}

void consoleWriteText(const Text& text) {
    consoleWrite(text.bytes, text.length);
}

void consoleWriteLiteral(const char* literal) {
    consoleWrite(literal, static_cast<int>(std::strlen(literal)));
}

void consoleLineEnd() {
    consoleWrite("\r\n", 2);
}

bool consoleFailed() {
    return console.failed;
}

namespace {

void writeMasked(const char* bytes, int count) {
    char masked[maxText];
    while (count > 0) {
        int part = count < maxText ? count : maxText;
        for (int i = 0; i < part; ++i) {
            auto byte = static_cast<unsigned char>(bytes[i]);
            masked[i] = byte >= 0x80 && byte <= 0x9F ? '?' : bytes[i];
        }
        consoleWrite(masked, part);
        bytes += part;
        count -= part;
    }
}

} // namespace

void consoleWriteTable(const char* bytes, int count) {
    if (console.maskControls) {
        writeMasked(bytes, count);
        return;
    }
    if (!console.convertToUtf8) {
        consoleWrite(bytes, count);
        return;
    }
    char converted[3 * maxText];
    int length = 0;
    for (int i = 0; i < count; ++i) {
        char utf8[3];
        int size = cp437ToUtf8(static_cast<unsigned char>(bytes[i]), utf8);
        for (int k = 0; k < size; ++k) {
            converted[length++] = utf8[k];
        }
        if (length > static_cast<int>(sizeof converted) - 3) {
            consoleWrite(converted, length);
            length = 0;
        }
    }
    consoleWrite(converted, length);
}
