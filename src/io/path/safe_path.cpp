// Paths walked one part at a time from a folder handle.
#include "io/path/safe_path.hpp"

#include "io/path/kept_walks.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <cerrno>
#include <cstring>

namespace {

// The walk under way: what is left to walk, the folder reached, and the
// path it resolved to so far (ending with a separator, or empty).
struct Walk {
    char pending[pathCapacity];
    std::size_t at;
    char resolved[pathCapacity];
    int folder;
    FileStatus folderStatus;
    // The owner of the part the next step comes from, and whether a link
    // led there: once a link is followed the mark holds for the rest of the
    // path, which is the link's word, not the run's; the last link
    // followed, as resolved, for the message.
    std::uint32_t from;
    bool fromLink;
    char lastLink[pathCapacity];
    // At the root, whose parts are reached by their absolute names: the root
    // is opened only when a file is in it (an emulator may show a system
    // root of its own for "/" alone).
    bool atRoot;
    bool started;
    // A walk of a file the run reads next: its last part is opened.
    bool toRead;
};

// A name in the walk's folder as the calls take it.
struct NameAt {
    int folder;
    char name[nameCapacity + 2];
};

NameAt nameAt(const Walk& walk, const char* name) {
    NameAt at = {walk.atRoot ? currentFolderHandle : walk.folder, "/"};
    std::memcpy(at.name + (walk.atRoot ? 1 : 0), name, std::strlen(name) + 1);
    return at;
}

// The last part of a walk to read, opened: a regular file, a FIFO or a
// device that the rule lets the walk step into is known by its handle,
// kept for the reading (1).
// Anything else is closed again, to be looked at by its name (0), and a
// regular file that could not be opened keeps that failure for its reading
// (keepReadHandle); -1 with errno ENOENT when nothing is there.
int openToRead(const Walk& walk, const NameAt& at, FileStatus& status) {
    int fd = systemCalls.openAt(at.folder, at.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
    if (fd < 0) {
        int code = errno;
        if (code == ENOENT || systemCalls.statusAt(at.folder, at.name, &status) != 0) {
            errno = code == ENOENT ? ENOENT : errno;
            return -1;
        }
        if (status.kind == FileKind::regular && code != ELOOP) {
            keepReadHandle(-1, code, status);
        }
        return 1;
    }
    // A FIFO's or a device's handle is kept as well: a second open would
    // find a FIFO's writer gone with the bytes it gave the first.
    if (systemCalls.fileStatus(fd, &status) == 0 &&
        (status.kind == FileKind::regular || status.kind == FileKind::device) &&
        stepAllowed(walk.from, status, walk.fromLink)) {
        keepReadHandle(fd, 0, status);
        return 1;
    }
    systemCalls.close(fd);
    return 0;
}

// The status of the part named at: 0, or -1 with errno. The last part of a
// walk to read is opened where it can be, and its status is its handle's
// (or its name's, where it could not be opened).
int lookAt(const Walk& walk, const NameAt& at, bool last, FileStatus& status) {
    int opened = last && walk.toRead ? openToRead(walk, at, status) : 0;
    if (opened != 0) {
        return opened > 0 ? 0 : -1;
    }
    return systemCalls.statusAt(at.folder, at.name, &status);
}

// A step refused: the link that led astray, or the part it reached.
int refuse(const Walk& walk, const char* name) {
    noteRefusedPart(walk.fromLink ? walk.lastLink : walk.resolved, walk.fromLink ? "" : name);
    return unsafePathFailure;
}

// Moves the walk into the folder handle next, whose status is status.
void enter(Walk& walk, int next, const FileStatus& status) {
    if (walk.folder >= 0) {
        systemCalls.close(walk.folder);
    }
    walk.folder = next;
    walk.folderStatus = status;
    walk.from = status.owner;
    walk.atRoot = false;
}

// Opens the folder name of the walk's folder, checked to be the one seen
// (nullptr: the folder above, "..", judged as a climb).
int openFolderAt(Walk& walk, const char* name, const FileStatus* seen) {
    NameAt at = nameAt(walk, name);
    int next = openFolderHandle(at.folder, at.name, O_NOFOLLOW);
    if (next < 0) {
        return errno;
    }
    FileStatus status;
    if (systemCalls.fileStatus(next, &status) != 0) {
        int code = errno;
        systemCalls.close(next);
        return code;
    }
    bool changed = seen != nullptr && (status.device != seen->device || status.inode != seen->inode);
    bool allowed =
        seen == nullptr ? climbAllowed(walk.from, status) : stepAllowed(walk.from, status, walk.fromLink);
    if (changed || !allowed) {
        systemCalls.close(next);
        return changed ? changedFileFailure : refuse(walk, name);
    }
    enter(walk, next, status);
    return 0;
}

// Starts at the root for an absolute path, else at the current folder.
int startAt(Walk& walk, bool absolute) {
    walk.resolved[0] = '\0';
    if (absolute) {
        appendPath(walk.resolved, "/", 1);
    }
    // The current folder is the process's own: its handle needs no opening.
    int start = absolute ? -1 : currentFolderHandle;
    FileStatus status;
    int looked =
        absolute ? systemCalls.statusAt(currentFolderHandle, "/", &status) : currentFolderStatus(status);
    if (looked != 0) {
        return errno;
    }
    bool first = !walk.started;
    walk.started = true;
    // An absolute link's target starts at the root: a step from the link,
    // which the message names.
    if (!first && !stepAllowed(walk.from, status, walk.fromLink)) {
        return refuse(walk, "");
    }
    enter(walk, start, status);
    walk.atRoot = absolute;
    return 0;
}

// The folder above: the resolved path loses its last part.
int climb(Walk& walk) {
    if (walk.atRoot) {
        return 0; // the root's parent is the root
    }
    int code = openFolderAt(walk, "..", nullptr);
    if (code != 0) {
        return code;
    }
    std::size_t length = std::strlen(walk.resolved);
    bool relativeTop = length == 0 || (length >= 3 && std::memcmp(walk.resolved + length - 3, "../", 3) == 0);
    if (relativeTop) {
        appendPath(walk.resolved, "../", 3);
    } else if (length > 1) {
        length -= 1;
        while (length > 0 && walk.resolved[length - 1] != '/') {
            --length;
        }
        walk.resolved[length] = '\0';
    }
    return 0;
}

// Puts the link's target in front of what is left to walk.
int followLink(Walk& walk, const char* name) {
    char target[pathCapacity];
    NameAt at = nameAt(walk, name);
    ssize_t size = systemCalls.readLinkAt(at.folder, at.name, target, sizeof target - 1);
    if (size < 0) {
        return errno;
    }
    // A target that fills the buffer may have been cut: it is longer than
    // any path the run takes.
    if (size >= static_cast<ssize_t>(sizeof target - 1)) {
        return ENAMETOOLONG;
    }
    target[size] = '\0';
    char rest[pathCapacity];
    std::size_t restLength = std::strlen(walk.pending + walk.at);
    std::memcpy(rest, walk.pending + walk.at, restLength + 1);
    walk.pending[0] = '\0';
    walk.at = 0;
    if (!appendPath(walk.pending, target, static_cast<std::size_t>(size)) ||
        !appendPath(walk.pending, "/", 1) || !appendPath(walk.pending, rest, restLength)) {
        return ENAMETOOLONG;
    }
    return target[0] == '/' ? startAt(walk, true) : 0;
}

bool atEnd(const Walk& walk) {
    std::size_t at = walk.at;
    for (; walk.pending[at] == '/'; ++at) {
    }
    return walk.pending[at] == '\0';
}

// Takes the next part of what is left to walk into name: its length, 0
// when none is left, or -ENAMETOOLONG.
int takeName(Walk& walk, char (&name)[nameCapacity + 1]) {
    for (; walk.pending[walk.at] == '/'; ++walk.at) {
    }
    std::size_t start = walk.at;
    while (walk.pending[walk.at] != '\0' && walk.pending[walk.at] != '/') {
        ++walk.at;
    }
    std::size_t length = walk.at - start;
    if (length > static_cast<std::size_t>(nameCapacity)) {
        return -ENAMETOOLONG;
    }
    std::memcpy(name, walk.pending + start, length);
    name[length] = '\0';
    return static_cast<int>(length);
}

// Follows the link name, whose status is status: 0, or the failure.
int throughLink(Walk& walk, const char* name, const FileStatus& status, int& hops) {
    if (++hops > linkHopLimit) {
        return ELOOP;
    }
    walk.from = status.owner;
    walk.fromLink = true;
    walk.lastLink[0] = '\0';
    appendPath(walk.lastLink, walk.resolved, std::strlen(walk.resolved));
    appendPath(walk.lastLink, name, std::strlen(name));
    return followLink(walk, name);
}

// The walk's last part, there (status its own) or not (nullptr): 1.
int reached(WalkedPath& walked, const char* name, const FileStatus* status) {
    std::memcpy(walked.name, name, std::strlen(name) + 1);
    walked.exists = status != nullptr;
    if (status != nullptr) {
        walked.status = *status;
    }
    return 1;
}

// One step of the walk: 1 when it reached the path's last part, 0 to go
// on, or a failure code as a negative number.
int step(Walk& walk, WalkedPath& walked, int& hops) {
    char name[nameCapacity + 1];
    int length = takeName(walk, name);
    if (length <= 0) {
        // None left: the path names a folder itself ("/", "dir/.."), its
        // own entry.
        return length < 0 ? length : reached(walked, ".", &walk.folderStatus);
    }
    bool last = atEnd(walk);
    if (sameString(name, ".") || sameString(name, "..")) {
        int code = name[1] == '.' ? climb(walk) : 0;
        return -code;
    }
    FileStatus status;
    NameAt at = nameAt(walk, name);
    if (lookAt(walk, at, last, status) != 0) {
        return errno != ENOENT || !last ? -errno : reached(walked, name, nullptr);
    }
    if (status.kind == FileKind::link && !linkAllowedIn(walk.folderStatus, status)) {
        return -foreignLinkFailure;
    }
    if (!stepAllowed(walk.from, status, walk.fromLink)) {
        return -refuse(walk, name);
    }
    if (status.kind == FileKind::link) {
        return -throughLink(walk, name, status, hops);
    }
    if (last) {
        return reached(walked, name, &status);
    }
    if (status.kind != FileKind::folder) {
        return -ENOTDIR;
    }
    int code = openFolderAt(walk, name, &status);
    if (code != 0) {
        return -code;
    }
    std::size_t size = static_cast<std::size_t>(length);
    return appendPath(walk.resolved, name, size) && appendPath(walk.resolved, "/", 1) ? 0 : -ENAMETOOLONG;
}

int walkAnew(char (&path)[pathCapacity], WalkedPath& walked, bool toRead) {
    walked.folder = -1;
    walked.exists = false;
    walked.name[0] = '\0';
    walked.status = {};
    walked.folderStatus = {};
    if (path[0] == '\0') {
        return ENOENT; // as opening "" finds nothing
    }
    if (!pathsWalkedByParts) {
        return walkFolderAndName(path, walked);
    }
    Walk walk;
    walk.folder = -1;
    walk.from = 0;
    walk.fromLink = false;
    walk.atRoot = false;
    walk.started = false;
    walk.toRead = toRead;
    walk.at = 0;
    std::memcpy(walk.pending, path, std::strlen(path) + 1);
    int code = startAt(walk, path[0] == '/');
    int hops = 0;
    int result = 0;
    while (code == 0 && result == 0) {
        result = step(walk, walked, hops);
        if (result < 0) {
            code = -result;
        }
    }
    // The path as resolved: the folder walked, then the name, no longer
    // than a path the run takes.
    if (code == 0) {
        path[0] = '\0';
        bool fits = appendPath(path, walk.resolved, std::strlen(walk.resolved)) &&
                    appendPath(path, walked.name, std::strlen(walked.name)) &&
                    std::strlen(path) <= static_cast<std::size_t>(maxPath);
        code = fits ? 0 : ENAMETOOLONG;
    }
    if (code == 0 && walk.atRoot) {
        walk.folder = openFolderHandle(currentFolderHandle, "/", 0);
        code = walk.folder < 0 ? errno : 0;
    }
    if (code == 0) {
        walked.folder = walk.folder;
        walked.folderStatus = walk.folderStatus;
    } else if (walk.folder >= 0) {
        systemCalls.close(walk.folder);
    }
    return code;
}

} // namespace

namespace {

int walkKept(char (&path)[pathCapacity], WalkedPath& walked, bool toRead) {
    if (takeKeptWalk(path, walked)) {
        return 0;
    }
    char asked[pathCapacity];
    std::memcpy(asked, path, std::strlen(path) + 1);
    int code = walkAnew(path, walked, toRead);
    if (code == 0) {
        keepWalk(asked, path, walked);
    }
    return code;
}

} // namespace

int walkPath(char (&path)[pathCapacity], WalkedPath& walked) {
    return walkKept(path, walked, false);
}

int walkPathToRead(char (&path)[pathCapacity], WalkedPath& walked) {
    return walkKept(path, walked, true);
}
