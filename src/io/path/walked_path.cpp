// A path split into its folder, opened as it is, and its name.
#include "io/path/walked_path.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Where the last walk was refused; only read for its message.
char refusedAt[pathCapacity];

// The current folder's status, looked up once a run: the folder is the
// process's own, and every walk of a relative path starts there.
struct CurrentFolder {
    bool known;
    FileStatus status;
};
CurrentFolder current = {false, {}};

// The handles walks opened to read their files, until the readings take
// them: the inputs of a run, which it reads one after another.
constexpr int maxReadHandles = 8;
struct ReadHandle {
    // The handle, or -1 with the failure of the walk's opening in code.
    int fd;
    int code;
    std::uint64_t device;
    std::uint64_t inode;
};
struct ReadHandles {
    int count;
    ReadHandle handles[maxReadHandles];
};
ReadHandles reading = {0, {}};

// The kept handle of the file, taken out of the table: 1 with it in fd, -1
// with the failure of its opening in errno, or 0 when none is kept.
int takeReadHandle(const FileStatus& status, int& fd) {
    for (int i = 0; i < reading.count; ++i) {
        if (reading.handles[i].device == status.device && reading.handles[i].inode == status.inode) {
            fd = reading.handles[i].fd;
            errno = reading.handles[i].code;
            reading.handles[i] = reading.handles[--reading.count];
            return fd >= 0 ? 1 : -1;
        }
    }
    return 0;
}

} // namespace

void keepReadHandle(int fd, int code, const FileStatus& status) {
    // A second handle on a file kept already, or one more than the table
    // holds, is not needed: the reading opens the file as usual.
    int before = -1;
    if (takeReadHandle(status, before) > 0) {
        systemCalls.close(before);
    }
    if (reading.count == maxReadHandles) {
        if (fd >= 0) {
            systemCalls.close(fd);
        }
        return;
    }
    reading.handles[reading.count++] = {fd, code, status.device, status.inode};
}

void closeReadHandles() {
    while (reading.count > 0) {
        int fd = reading.handles[--reading.count].fd;
        if (fd >= 0) {
            systemCalls.close(fd);
        }
    }
}

int currentFolderStatus(FileStatus& status) {
    if (!current.known) {
        if (systemCalls.statusAt(currentFolderHandle, ".", &current.status) != 0) {
            return -1;
        }
        current.known = true;
    }
    status = current.status;
    return 0;
}

void forgetCurrentFolder() {
    current.known = false;
}

void noteRefusedPart(const char* head, const char* tail) {
    refusedAt[0] = '\0';
    appendPath(refusedAt, head, std::strlen(head));
    appendPath(refusedAt, tail, std::strlen(tail));
}

const char* refusedPart() {
    return refusedAt;
}

int walkFolderAndName(char (&path)[pathCapacity], WalkedPath& walked) {
    std::size_t folderPart = folderLength(path);
    std::size_t nameLength = std::strlen(path) - folderPart;
    if (nameLength == 0 || nameLength > static_cast<std::size_t>(nameCapacity)) {
        return nameLength == 0 ? EISDIR : ENAMETOOLONG;
    }
    char folder[pathCapacity];
    folderOf(path, folder);
    // A bare name is in the current folder, whose handle needs no opening.
    int handle = folderPart == 0 ? currentFolderHandle : openFolderHandle(currentFolderHandle, folder, 0);
    if (handle == -1) {
        return errno;
    }
    std::memcpy(walked.name, path + folderPart, nameLength + 1);
    walked.folder = handle;
    if (folderPart == 0) {
        currentFolderStatus(walked.folderStatus);
    } else {
        systemCalls.fileStatus(handle, &walked.folderStatus);
    }
    walked.exists = systemCalls.statusAt(handle, walked.name, &walked.status) == 0;
    if (!walked.exists && errno != ENOENT) {
        int code = errno;
        closeWalkedPath(walked);
        return code;
    }
    return 0;
}

namespace {

// A device's or FIFO's handle, opened without waiting, made to wait on its
// reads and writes as usual; closed (-1) when it cannot be.
int blockingOrClosed(int& fd) {
    if (systemCalls.makeBlocking(fd) == 0) {
        return 0;
    }
    int code = errno;
    systemCalls.close(fd);
    fd = -1;
    return code;
}

} // namespace

int openWalked(const WalkedPath& walked, int flags, int& fd) {
    FileStatus opened;
    return openWalked(walked, flags, fd, opened);
}

int openWalked(const WalkedPath& walked, int flags, int& fd, FileStatus& opened) {
    int kept = flags == O_RDONLY && walked.exists ? takeReadHandle(walked.status, fd) : 0;
    if (kept < 0) {
        return errno;
    }
    if (kept > 0) {
        opened = walked.status; // its handle's own status
        return walked.status.kind == FileKind::device ? blockingOrClosed(fd) : 0;
    }
    fd = systemCalls.openAt(walked.folder, walked.name, flags | O_NOFOLLOW | O_NONBLOCK, 0);
    if (fd < 0) {
        return errno;
    }
    int code = systemCalls.fileStatus(fd, &opened) != 0 ? errno : 0;
    if (code == 0 && (opened.device != walked.status.device || opened.inode != walked.status.inode)) {
        code = changedFileFailure;
    }
    if (code == 0 && walked.status.kind == FileKind::device && systemCalls.makeBlocking(fd) != 0) {
        code = errno;
    }
    if (code != 0) {
        systemCalls.close(fd);
        fd = -1;
    }
    return code;
}

void closeWalkedPath(WalkedPath& walked) {
    if (walked.folder >= 0) {
        systemCalls.close(walked.folder);
        walked.folder = -1;
    }
}
