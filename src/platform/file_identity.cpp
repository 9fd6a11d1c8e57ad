// Whether two paths name the same file.
#include "platform/file_identity.hpp"

#include "platform/system.hpp"

#include <cerrno>
#include <cstring>

// Decides whether two paths lead to one file, even before that file exists. identifyFile records
// device and inode for an existing file; on ENOENT it records the folder's device and inode plus
// the name. sameFile then compares two such records, and answers false when either is not
// comparable, as for a device or an unresolvable path.
void identifyFile(FileIdentity& identity, const Text& path) {
    identity.comparable = false;
    identity.exists = false;
    char target[pathCapacity];
    if (!toPath(path, target)) {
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
    if (errno != ENOENT) {
        return;
    }
    char folder[pathCapacity];
    folderOf(target, folder);
    if (systemCalls.pathStatus(folder, &status) != 0) {
        return;
    }
    identity.comparable = true;
    identity.folderDevice = status.device;
    identity.folderInode = status.inode;
    joinPath(identity.name, target + folderLength(target), std::strlen(target) - folderLength(target), "");
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (!a.comparable || !b.comparable || a.exists != b.exists) {
        return false;
    }
    if (a.exists) {
        return a.device == b.device && a.inode == b.inode;
    }
    // The length plus 1 takes in the closing zero, so "log" and "log2" differ at the fourth byte.
    return a.folderDevice == b.folderDevice && a.folderInode == b.folderInode &&
           std::memcmp(a.name, b.name, std::strlen(a.name) + 1) == 0;
}
