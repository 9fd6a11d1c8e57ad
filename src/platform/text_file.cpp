// Text files with the pending input/output failure shared by all of them.
#include "platform/text_file.hpp"

#include "platform/system.hpp"
#include "support/number_word.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

int pendingFailure = 0;
unsigned failureCount = 0;

constexpr int ctrlZ = 26;
constexpr int linkHopLimit = 40;

void failFile(TextFile& file, int code) {
    pendingFailure = code != 0 ? code : EIO;
    if (file.firstFailure == 0) {
        file.firstFailure = ++failureCount;
    }
}

void startFile(TextFile& file) {
    file.handle = -1;
    file.mode = FileMode::closed;
    file.atEnd = false;
    file.position = 0;
    file.filled = 0;
}

bool fillBuffer(TextFile& file) {
    if (file.atEnd) {
        return false;
    }
    ssize_t got = systemCalls.read(file.handle, file.buffer, sizeof file.buffer);
    if (got <= 0) {
        if (got < 0) {
            failFile(file, errno);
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
    int c = file.buffer[file.position];
    if (c == ctrlZ) {
        file.atEnd = true;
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
            if (peekByte(file) == '\n') {
                ++file.position;
            }
            return;
        }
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
        failFile(file, EBADF);
        return false;
    }
    return true;
}

bool writable(TextFile& file) {
    if (pendingFailure != 0) {
        return false;
    }
    if (file.mode != FileMode::writing) {
        failFile(file, EBADF);
        return false;
    }
    return true;
}

void flushBuffer(TextFile& file) {
    int done = 0;
    while (done < file.filled) {
        ssize_t put = systemCalls.write(file.handle, file.buffer + done,
                                        static_cast<size_t>(file.filled - done));
        if (put <= 0) {
            failFile(file, put < 0 ? errno : ENOSPC);
            break;
        }
        done += static_cast<int>(put);
    }
    file.filled = 0;
}

void openHandle(TextFile& file, const char* path, int flags, mode_t mode) {
    file.handle = systemCalls.open(path, flags, mode);
    if (file.handle < 0) {
        failFile(file, errno);
        return;
    }
    file.mode = (flags & O_ACCMODE) == O_RDONLY ? FileMode::reading : FileMode::writing;
}

// Copies from into to with suffix appended; false when it does not fit.
bool joinPath(char (&to)[pathCapacity], const char* from, std::size_t fromLength,
              const char* suffix) {
    std::size_t suffixLength = std::strlen(suffix);
    if (fromLength + suffixLength + 1 > sizeof to) {
        return false;
    }
    std::memmove(to, from, fromLength);
    std::memcpy(to + fromLength, suffix, suffixLength + 1);
    return true;
}

// Length of the folder part of a path including its last "/", 0 for none.
std::size_t folderLength(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
}

// Follows symbolic links from the target path to the file they name.
// Returns the status of that file, or false with errno when it does not
// exist (ENOENT: it will be created) or cannot be resolved.
bool resolveTarget(char (&target)[pathCapacity], struct stat& status) {
    for (int hop = 0; hop < linkHopLimit; ++hop) {
        if (systemCalls.linkStatus(target, &status) != 0) {
            return false;
        }
        if (!S_ISLNK(status.st_mode)) {
            return true;
        }
        char link[pathCapacity];
        ssize_t size = systemCalls.readLink(target, link, sizeof link - 1);
        if (size < 0) {
            return false;
        }
        link[size] = '\0';
        std::size_t keep = link[0] == '/' ? 0 : folderLength(target);
        if (!joinPath(target, target, keep, link)) {
            errno = ENAMETOOLONG;
            return false;
        }
    }
    errno = ELOOP;
    return false;
}

void syncFolder(FileReplacement& replacement) {
    char folder[pathCapacity];
    std::size_t length = folderLength(replacement.targetPath);
    if (!joinPath(folder, replacement.targetPath, length, length == 0 ? "." : "")) {
        return;
    }
    int fd = systemCalls.open(folder, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) {
        failFile(replacement.file, errno);
        return;
    }
    // Some file systems cannot sync a folder; the rename stands regardless.
    if (systemCalls.sync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        failFile(replacement.file, errno);
    }
    systemCalls.close(fd);
}

} // namespace

void resetTextFile(TextFile& file) {
    startFile(file);
    file.firstFailure = 0;
}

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
        failFile(file, EINVAL);
        return;
    }
    openHandle(file, name, O_RDONLY, 0);
    if (file.mode != FileMode::reading) {
        return;
    }
    struct stat status;
    if (systemCalls.fileStatus(file.handle, &status) == 0 && S_ISDIR(status.st_mode)) {
        systemCalls.close(file.handle);
        startFile(file);
        failFile(file, EISDIR);
    }
}

void createForWriting(TextFile& file, const Text& path) {
    startFile(file);
    char name[pathCapacity];
    if (!toPath(path, name)) {
        failFile(file, EINVAL);
        return;
    }
    openHandle(file, name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

bool readLine(TextFile& file, Text& line) {
    clearText(line);
    if (!readable(file) || peekByte(file) < 0) {
        return false;
    }
    skipLine(file, &line);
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
    skipLine(file, nullptr);
    if (pendingFailure != 0) {
        return 0;
    }
    std::int32_t value = 0;
    if (!numberWordValue(word, value)) {
        failFile(file, invalidNumberFailure);
    }
    return value;
}

void writeBytes(TextFile& file, const char* bytes, int count) {
    if (!writable(file)) {
        return;
    }
    while (count > 0 && pendingFailure == 0) {
        int room = fileBufferSize - file.filled;
        int part = count < room ? count : room;
        std::memcpy(file.buffer + file.filled, bytes, static_cast<std::size_t>(part));
        file.filled += part;
        bytes += part;
        count -= part;
        if (file.filled == fileBufferSize) {
            flushBuffer(file);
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
        failFile(file, EBADF);
        return;
    }
    if (file.mode == FileMode::writing) {
        flushBuffer(file);
    }
    if (systemCalls.close(file.handle) != 0) {
        failFile(file, errno);
    }
    startFile(file);
}

bool ioFailurePending() {
    return pendingFailure != 0;
}

int takeIoFailure() {
    int code = pendingFailure;
    pendingFailure = 0;
    return code;
}

bool isMissingFileFailure(int code) {
    return code == ENOENT;
}

void beginReplacement(FileReplacement& replacement, const Text& path) {
    TextFile& file = replacement.file;
    resetTextFile(file);
    replacement.inPlace = false;
    if (!toPath(path, replacement.targetPath)) {
        failFile(file, EINVAL);
        return;
    }
    struct stat status;
    bool exists = resolveTarget(replacement.targetPath, status);
    if (!exists && errno != ENOENT) {
        failFile(file, errno);
        return;
    }
    if (exists && !S_ISREG(status.st_mode)) {
        replacement.inPlace = true;
        openHandle(file, replacement.targetPath, O_WRONLY | O_CREAT | O_TRUNC, 0666);
        return;
    }
    // The temporary file sits beside the target, so the rename stays on one
    // file system; the process number keeps two runs apart.
    Text suffixText = textOf(".tmp");
    appendNumber(suffixText, systemCalls.processId(), 0);
    char suffix[pathCapacity];
    toPath(suffixText, suffix);
    if (!joinPath(replacement.temporaryPath, replacement.targetPath,
                  std::strlen(replacement.targetPath), suffix)) {
        failFile(file, ENAMETOOLONG);
        return;
    }
    // A leftover temporary file of an earlier, killed run with the same
    // process number is ours to replace; O_EXCL keeps us off anything that
    // appears between the unlink and the open.
    systemCalls.unlink(replacement.temporaryPath);
    openHandle(file, replacement.temporaryPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (file.mode == FileMode::writing && exists &&
        systemCalls.changeMode(file.handle, status.st_mode & 07777) != 0) {
        failFile(file, errno);
    }
}

bool finishReplacement(FileReplacement& replacement) {
    TextFile& file = replacement.file;
    if (file.mode == FileMode::closed) {
        return false; // nothing was created
    }
    if (replacement.inPlace) {
        closeFile(file);
        return file.firstFailure == 0;
    }
    flushBuffer(file);
    if (file.firstFailure == 0 && systemCalls.sync(file.handle) != 0) {
        failFile(file, errno);
    }
    closeFile(file);
    if (file.firstFailure == 0 &&
        systemCalls.rename(replacement.temporaryPath, replacement.targetPath) != 0) {
        failFile(file, errno);
    }
    if (file.firstFailure != 0) {
        systemCalls.unlink(replacement.temporaryPath);
        return false;
    }
    syncFolder(replacement);
    return file.firstFailure == 0;
}
