// Whether two paths name the same file.
#include "io/file_identity.hpp"

#include "os/system.hpp"

#include <cerrno>
#include <cstring>

// Tells files that exist apart by device and inode, and files not there yet by their folder's
// device and inode plus the name in it. identifyFile turns the Text into a C string for
// identifyPath, and sameFile compares two identities filled this way. Both fillers clear
// comparable first, so a path that cannot be judged equals nothing, not even itself.
void identifyFile(FileIdentity& identity, const Text& path) {
    char target[pathCapacity];
    identity.comparable = false;
    identity.exists = false;
    if (toPath(path, target)) {
        identifyPath(identity, target);
    }
}

void identifyPath(FileIdentity& identity, const char* path) {
    identity.comparable = false;
    identity.exists = false;
    char target[pathCapacity];
    if (!joinPath(target, path, std::strlen(path), "")) {
        return;
    }
    FileStatus status;
    if (resolveTarget(target, status)) {
        identity.exists = true;
        identity.comparable = status.kind == FileKind::regular;
        identity.device = status.device;
        identity.inode = status.inode;
        return;
    }
    // Only ENOENT leads on to the folder and name; after other errors the identity stays not
    // comparable.
    if (errno != ENOENT) {
        return;
    }
    char folder[pathCapacity];
    folderOf(target, folder);
    if (systemCalls.pathStatus(folder, &status) != 0) {
        return;
    }
    // No file can take a longer name, so such a path is like no other.
    const char* name = target + folderLength(target);
    std::size_t length = std::strlen(name);
    if (length > static_cast<std::size_t>(nameCapacity)) {
        return;
    }
    identity.comparable = true;
    identity.folderDevice = status.device;
    identity.folderInode = status.inode;
    std::memcpy(identity.name, name, length + 1);
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (!a.comparable || !b.comparable || a.exists != b.exists) {
        return false;
    }
    if (a.exists) {
        return a.device == b.device && a.inode == b.inode;
    }
    // The count takes in the closing NUL, so "log" and "log2" differ at the fourth byte.
    return a.folderDevice == b.folderDevice && a.folderInode == b.folderInode &&
           std::memcmp(a.name, b.name, std::strlen(a.name) + 1) == 0;
}
