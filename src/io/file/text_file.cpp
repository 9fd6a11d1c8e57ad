// Text files, each with its own failure: opening, closing and writing.
#include "io/file/text_file.hpp"

#include "io/path/kept_walks.hpp"
#include "io/path/safe_path.hpp"
#include "os/system.hpp"
#include "support/copy.hpp"

#include <cerrno>
#include <cstring>

namespace {

// The handle of a file that is only its buffer (openBufferOnly).
constexpr int bufferOnlyHandle = -2;

bool writable(TextFile& file) {
    if (file.failure != 0) {
        return false;
    }
    if (file.mode != FileMode::writing) {
        failTextFile(file, EBADF);
        return false;
    }
    return true;
}

// Why the walked file may not be read, or 0: it must be there and not a
// folder, and a device or FIFO must be trusted and in a folder others
// cannot write, so no one can plant one that blocks the run.
int readableFailure(const WalkedPath& walked) {
    if (!walked.exists) {
        return ENOENT;
    }
    if (walked.status.kind == FileKind::folder) {
        return EISDIR;
    }
    if (walked.status.kind != FileKind::device) {
        return 0;
    }
    if (!trustedOwner(walked.status.owner)) {
        return foreignFileFailure;
    }
    return openToAll(walked.folderStatus) ? openFolderFailure : 0;
}

// Whether count bytes can go straight into the buffer: the file is being
// written, has not failed, and the buffer has more room than that (a full
// buffer is written out at once).
bool hasRoom(const TextFile& file, int count) {
    return file.failure == 0 && file.mode == FileMode::writing && count >= 0 &&
           count < fileBufferSize - file.filled;
}

// Writes what does not fit the buffer's room in parts, the buffer written
// out each time it fills.
[[gnu::noinline]] void writeBytesInParts(TextFile& file, const char* bytes, int count) {
    if (!writable(file)) {
        return;
    }
    while (count > 0 && file.failure == 0) {
        int room = fileBufferSize - file.filled;
        int part = count < room ? count : room;
        std::memcpy(file.buffer + file.filled, bytes, static_cast<std::size_t>(part));
        file.filled += part;
        bytes += part;
        count -= part;
        if (file.filled == fileBufferSize) {
            flushTextFile(file);
        }
    }
}

} // namespace

void failTextFile(TextFile& file, int code) {
    if (file.failure == 0) {
        file.failure = code != 0 ? code : EIO;
    }
}

void forgetHandle(TextFile& file) {
    file.handle = -1;
    file.mode = FileMode::closed;
    file.atEnd = false;
    file.afterCarriageReturn = false;
    file.fingerprinting = false;
    file.discard = false;
    file.position = 0;
    file.filled = 0;
    file.line = 1;
    file.lastLineLength = 0;
    file.lastLineEnd = LineEndKind::none;
    file.lastLineHadTab = false;
    file.capture = nullptr;
}

void flushTextFile(TextFile& file) {
    if (file.discard) {
        file.filled = 0;
        return;
    }
    if (file.handle == bufferOnlyHandle) {
        failTextFile(file, EFBIG);
        return;
    }
    // A written file fingerprinted is fingerprinted as it goes out.
    if (file.fingerprinting && file.mode == FileMode::writing && file.failure == 0) {
        feedFingerprint(file.print, file.buffer, static_cast<std::size_t>(file.filled));
    }
    int done = 0;
    while (done < file.filled) {
        ssize_t put =
            systemCalls.write(file.handle, file.buffer + done, static_cast<size_t>(file.filled - done));
        if (put <= 0) {
            failTextFile(file, put < 0 ? errno : ENOSPC);
            break;
        }
        done += static_cast<int>(put);
    }
    file.filled = 0;
}

void openTextHandle(TextFile& file, const char* path, int flags, unsigned permissions) {
    file.handle = systemCalls.open(path, flags, permissions);
    if (file.handle < 0) {
        failTextFile(file, errno);
        return;
    }
    file.mode = (flags & O_ACCMODE) == O_RDONLY ? FileMode::reading : FileMode::writing;
}

void resetTextFile(TextFile& file) {
    forgetHandle(file);
    file.failure = 0;
}

namespace {

// Opens the file at path through its walk, kept for the run when keep is
// set.
void openThroughWalk(TextFile& file, const Text& path, FileStatus& opened, FileStatus& folder, bool keep) {
    resetTextFile(file);
    char name[pathCapacity];
    char asked[pathCapacity];
    WalkedPath walked;
    walked.folder = -1;
    bool named = toPath(path, name);
    std::memcpy(asked, name, named ? std::strlen(name) + 1 : 1);
    int code = named ? walkPathToRead(name, walked) : errno;
    if (code == 0 && keep) {
        keepEarlyWalk(asked, name, walked);
    }
    if (code == 0) {
        code = readableFailure(walked);
    }
    int fd = -1;
    if (code == 0) {
        code = openWalked(walked, O_RDONLY, fd, opened);
    }
    folder = code == 0 ? walked.folderStatus : FileStatus{};
    closeWalkedPath(walked);
    if (code != 0) {
        failTextFile(file, code);
        return;
    }
    file.handle = fd;
    file.mode = FileMode::reading;
}

} // namespace

void openForReading(TextFile& file, const Text& path) {
    FileStatus opened;
    openForReading(file, path, opened);
}

void openForReading(TextFile& file, const Text& path, FileStatus& opened) {
    FileStatus folder;
    openThroughWalk(file, path, opened, folder, false);
}

void openKeptForReading(TextFile& file, const Text& path, FileStatus& opened, FileStatus& folder) {
    openThroughWalk(file, path, opened, folder, true);
}

void createForWriting(TextFile& file, const Text& path) {
    resetTextFile(file);
    char name[pathCapacity];
    if (!toPath(path, name)) {
        failTextFile(file, EINVAL);
        return;
    }
    openTextHandle(file, name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

void openBufferOnly(TextFile& file) {
    resetTextFile(file);
    file.handle = bufferOnlyHandle;
    file.mode = FileMode::writing;
}

void writeBytes(TextFile& file, const char* bytes, int count) {
    // Most pieces are short and fit the buffer's room: copied at once.
    if (hasRoom(file, count)) {
        copyBytes(reinterpret_cast<char*>(file.buffer) + file.filled, bytes, count);
        file.filled += count;
        return;
    }
    writeBytesInParts(file, bytes, count);
}

char* roomInPlace(TextFile& file, int count) {
    return hasRoom(file, count) ? reinterpret_cast<char*>(file.buffer) + file.filled : nullptr;
}

void writeText(TextFile& file, const Text& text) {
    writeBytes(file, text.bytes, text.length);
}

void writeLiteral(TextFile& file, const char* literal) {
    writeBytes(file, literal, static_cast<int>(std::strlen(literal)));
}

void writeLineEnd(TextFile& file) {
    if (hasRoom(file, 2)) {
        file.buffer[file.filled] = '\r';
        file.buffer[file.filled + 1] = '\n';
        file.filled += 2;
        return;
    }
    writeBytesInParts(file, "\r\n", 2);
}

void writeFingerprint(TextFile& file, std::uint64_t value) {
    char digits[fingerprintDigits];
    formatHex(value, fingerprintDigits, digits);
    writeBytes(file, digits, fingerprintDigits);
}

void writeNumber(TextFile& file, std::int64_t value) {
    // Written straight into the buffer when it has room for the longest.
    if (hasRoom(file, decimalCapacity)) {
        file.filled += putDecimal(reinterpret_cast<char*>(file.buffer) + file.filled, value);
        return;
    }
    char digits[decimalCapacity];
    int start = formatDecimal(value, digits);
    writeBytesInParts(file, digits + start, decimalCapacity - start);
}

void closeTextFile(TextFile& file) {
    if (file.mode == FileMode::closed) {
        failTextFile(file, EBADF);
        return;
    }
    if (file.mode == FileMode::writing) {
        flushTextFile(file);
    }
    if (!file.discard && systemCalls.close(file.handle) != 0) {
        failTextFile(file, errno);
    }
    forgetHandle(file);
}

bool openedFileStatus(const TextFile& file, FileStatus& status) {
    return systemCalls.fileStatus(file.handle, &status) == 0;
}

bool isMissingFileFailure(int code) {
    return code == ENOENT;
}
