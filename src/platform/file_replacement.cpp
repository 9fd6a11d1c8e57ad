// Replaces a file only once its new content is complete: a temporary file
// beside the target, synced, then renamed over it, and the folder synced.
#include "platform/file_replacement.hpp"

#include "platform/system.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int linkHopLimit = 40;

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
        failTextFile(replacement.file, errno);
        return;
    }
    // Some file systems cannot sync a folder; the rename stands regardless.
    if (systemCalls.sync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        failTextFile(replacement.file, errno);
    }
    systemCalls.close(fd);
}

} // namespace

void beginReplacement(FileReplacement& replacement, const Text& path) {
    TextFile& file = replacement.file;
    resetTextFile(file);
    replacement.inPlace = false;
    if (!toPath(path, replacement.targetPath)) {
        failTextFile(file, EINVAL);
        return;
    }
    struct stat status;
    bool exists = resolveTarget(replacement.targetPath, status);
    if (!exists && errno != ENOENT) {
        failTextFile(file, errno);
        return;
    }
    if (exists && !S_ISREG(status.st_mode)) {
        replacement.inPlace = true;
        openTextHandle(file, replacement.targetPath, O_WRONLY | O_CREAT | O_TRUNC, 0666);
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
        failTextFile(file, ENAMETOOLONG);
        return;
    }
    // A leftover temporary file of an earlier, killed run with the same
    // process number is ours to replace; O_EXCL keeps us off anything that
    // appears between the unlink and the open.
    systemCalls.unlink(replacement.temporaryPath);
    openTextHandle(file, replacement.temporaryPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (file.mode == FileMode::writing && exists &&
        systemCalls.changeMode(file.handle, status.st_mode & 07777) != 0) {
        failTextFile(file, errno);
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
    flushTextFile(file);
    if (file.firstFailure == 0 && systemCalls.sync(file.handle) != 0) {
        failTextFile(file, errno);
    }
    closeFile(file);
    if (file.firstFailure == 0 &&
        systemCalls.rename(replacement.temporaryPath, replacement.targetPath) != 0) {
        failTextFile(file, errno);
    }
    if (file.firstFailure != 0) {
        systemCalls.unlink(replacement.temporaryPath);
        return false;
    }
    syncFolder(replacement);
    return file.firstFailure == 0;
}
