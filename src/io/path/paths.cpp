// File names as the operating system takes them.
#include "io/path/paths.hpp"

#include "os/system.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Builds, extends and splits NUL-terminated paths in fixed buffers of pathCapacity bytes. A text
// marked by markOverlongPath is recorded by its address, so it must stay in place until toPath
// looks for it; startOverlongPaths empties that table. folderOf and absoluteFolderOf cut a path at
// folderLength and leave the copying to joinPath.
struct OverlongPaths {
    const Text* paths[maxPathNames];
    int count;
};
OverlongPaths overlong;

} // namespace

void markOverlongPath(const Text& path) {
    if (overlong.count < maxPathNames) {
        overlong.paths[overlong.count++] = &path;
    }
}

void startOverlongPaths() {
    overlong.count = 0;
}

bool toPath(const Text& text, char (&path)[pathCapacity]) {
    for (int i = 0; i < overlong.count; ++i) {
        // Compares addresses, not bytes: an equal text held elsewhere is not refused.
        if (overlong.paths[i] == &text) {
            errno = ENAMETOOLONG;
            return false;
        }
    }
    if (std::memchr(text.bytes, '\0', static_cast<std::size_t>(text.length)) != nullptr) {
        errno = EINVAL;
        return false;
    }
    std::memcpy(path, text.bytes, static_cast<std::size_t>(text.length));
    path[text.length] = '\0';
    return true;
}

bool joinPath(char (&to)[pathCapacity], const char* from, std::size_t fromLength, const char* suffix) {
    std::size_t suffixLength = std::strlen(suffix);
    // The 1 is the closing NUL. The check comes before the first move, so a refusal leaves to
    // unchanged.
    if (fromLength + suffixLength + 1 > sizeof to) {
        return false;
    }
    std::memmove(to, from, fromLength);
    std::memmove(to + fromLength, suffix, suffixLength + 1);
    return true;
}

bool appendPath(char (&to)[pathCapacity], const char* bytes, std::size_t count) {
    std::size_t length = std::strlen(to);
    if (length + count + 1 > sizeof to) {
        return false;
    }
    std::memcpy(to + length, bytes, count);
    to[length + count] = '\0';
    return true;
}

int openFolderHandle(int at, const char* name, int flags) {
    int handle = systemCalls.openAt(at, name, O_RDONLY | O_DIRECTORY | flags, 0);
    // O_PATH needs no read permission on the folder itself, so one that may only be entered still
    // gets a handle; other failures keep their errno.
    if (handle < 0 && errno == EACCES) {
        handle = systemCalls.openAt(at, name, O_PATH | O_DIRECTORY | flags, 0);
    }
    return handle;
}

std::size_t folderLength(const char* path) {
    std::size_t length = std::strlen(path);
    while (length > 0 && !endsFolderPart(path[length - 1])) {
        --length;
    }
    return length;
}

void folderOf(const char* path, char (&folder)[pathCapacity]) {
    std::size_t length = folderLength(path);
    // A folder part is never longer than the path it comes from.
    joinPath(folder, path, length, length == 0 ? "." : "");
}

void absoluteFolderOf(const char* path, char (&folder)[pathCapacity]) {
    std::size_t length = folderLength(path);
    // "data/" is the folder "data"; "/" stays the root.
    std::size_t shown = length > 1 ? length - 1 : length;
    if (isAbsolutePath(path) || systemCalls.currentFolder(folder, sizeof folder) != 0) {
        joinPath(folder, path, shown, shown == 0 ? "." : "");
        return;
    }
    // A bare name: folder already holds the current folder.
    if (shown == 0) {
        return;
    }
    // joinPath appends its whole suffix, so the folder part is first copied without the path's
    // last name.
    char relative[pathCapacity];
    joinPath(relative, path, shown, "");
    std::size_t base = std::strlen(folder);
    bool separated = base > 0 && endsFolderPart(folder[base - 1]);
    if (!joinPath(folder, folder, base, separated ? "" : "/") ||
        !joinPath(folder, folder, std::strlen(folder), relative)) {
        // The first join may have added a separator already; this overwrites the result with the
        // relative folder part.
        joinPath(folder, path, shown, "");
    }
}

bool isSharedFolder(const FileStatus& folder) {
    // Both bits must be set: 01777 & 01002 is 01002, while 0777 leaves only 0002.
    constexpr unsigned stickyAndWorldWritable = 01002;
    return folder.kind == FileKind::folder &&
           (folder.permissions & stickyAndWorldWritable) == stickyAndWorldWritable;
}
