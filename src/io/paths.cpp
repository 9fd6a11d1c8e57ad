// File names as the operating system takes them.
#include "io/paths.hpp"

#include "os/system.hpp"

#include <cerrno>
#include <cstring>

namespace {

// Builds and splits paths in fixed buffers and follows symbolic links at a path's end.
// resolveTarget rewrites its buffer in place, link by link: it looks at the path, has
// inSharedFolder judge the folder around a link, then joins the link's text with folderLength and
// joinPath. It reports failure as false with the code in errno, while fileAtPathFailure returns
// the code itself.
constexpr int linkHopLimit = 40;

} // namespace

bool toPath(const Text& text, char (&path)[pathCapacity]) {
    // A NUL inside the text would end the name early for the system: "a", NUL, "b" would name "a".
    if (std::memchr(text.bytes, '\0', static_cast<std::size_t>(text.length)) != nullptr) {
        return false;
    }
    std::memcpy(path, text.bytes, static_cast<std::size_t>(text.length));
    path[text.length] = '\0';
    return true;
}

bool joinPath(char (&to)[pathCapacity], const char* from, std::size_t fromLength, const char* suffix) {
    std::size_t suffixLength = std::strlen(suffix);
    if (fromLength + suffixLength + 1 > sizeof to) {
        return false;
    }
    std::memmove(to, from, fromLength);
    std::memmove(to + fromLength, suffix, suffixLength + 1);
    return true;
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
    if (shown == 0) {
        return;
    }
    char relative[pathCapacity];
    joinPath(relative, path, shown, "");
    std::size_t base = std::strlen(folder);
    // With the root as current folder, "/" and "data" give "/data", not "//data".
    bool separated = base > 0 && endsFolderPart(folder[base - 1]);
    if (!joinPath(folder, folder, base, separated ? "" : "/") ||
        !joinPath(folder, folder, std::strlen(folder), relative)) {
        joinPath(folder, path, shown, "");
    }
}

// 0 means that something other than a folder is there, a device as well as a plain file.
int fileAtPathFailure(const char* path) {
    FileStatus status;
    if (systemCalls.pathStatus(path, &status) != 0) {
        return errno;
    }
    return status.kind == FileKind::folder ? EISDIR : 0;
}

bool isSharedFolder(const FileStatus& folder) {
    constexpr unsigned stickyAndWorldWritable = 01002;
    return folder.kind == FileKind::folder &&
           (folder.permissions & stickyAndWorldWritable) == stickyAndWorldWritable;
}

// Also fills folder for the caller, which compares its owner; a folder that cannot be looked up
// counts as not shared.
bool inSharedFolder(const char* path, FileStatus& folder) {
    char name[pathCapacity];
    folderOf(path, name);
    return systemCalls.pathStatus(name, &folder) == 0 && isSharedFolder(folder);
}

bool resolveTarget(char (&target)[pathCapacity], FileStatus& status) {
    // Each pass looks once and follows at most one link, so a chain of 39 links resolves and one
    // of 40 ends in ELOOP.
    for (int hop = 0; hop < linkHopLimit; ++hop) {
        if (systemCalls.linkStatus(target, &status) != 0) {
            return false;
        }
        if (status.kind != FileKind::link) {
            return true;
        }
        FileStatus folder;
        // inSharedFolder comes first because it fills folder. A link owned by the run's user or
        // the folder's owner is followed even there.
        if (inSharedFolder(target, folder) && status.owner != systemCalls.userId() &&
            status.owner != folder.owner) {
            errno = foreignLinkFailure;
            return false;
        }
        char link[pathCapacity];
        ssize_t size = systemCalls.readLink(target, link, sizeof link - 1);
        if (size < 0) {
            return false;
        }
        link[size] = '\0';
        // A relative link replaces only the last name: "/srv/a/x" pointing to "../b" keeps 7 bytes
        // and becomes "/srv/a/../b". An absolute one replaces the whole path.
        std::size_t keep = link[0] == '/' ? 0 : folderLength(target);
        if (!joinPath(target, target, keep, link)) {
            errno = ENAMETOOLONG;
            return false;
        }
    }
    errno = ELOOP;
    return false;
}
