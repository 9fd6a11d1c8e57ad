// A path split into its folder, opened as it is, and its name.
#include "io/path/walked_path.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Where the last walk was refused; only read for its message.
char refusedAt[pathCapacity];

} // namespace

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
        systemCalls.statusAt(currentFolderHandle, ".", &walked.folderStatus);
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

int openWalked(const WalkedPath& walked, int flags, int& fd) {
    FileStatus opened;
    return openWalked(walked, flags, fd, opened);
}

int openWalked(const WalkedPath& walked, int flags, int& fd, FileStatus& opened) {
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
