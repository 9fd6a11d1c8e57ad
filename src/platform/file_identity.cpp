// Whether two paths name the same file.
#include "platform/file_identity.hpp"

#include "platform/system.hpp"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

void identifyFile(FileIdentity& identity, const Text& path) {
    identity.comparable = false;
    identity.exists = false;
    char target[pathCapacity];
    if (!toPath(path, target)) {
        return;
    }
    struct stat status;
    if (resolveTarget(target, status)) {
        identity.exists = true;
        identity.comparable = S_ISREG(status.st_mode);
        identity.device = status.st_dev;
        identity.inode = status.st_ino;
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
    identity.folderDevice = status.st_dev;
    identity.folderInode = status.st_ino;
    joinPath(identity.name, target + folderLength(target), std::strlen(target) - folderLength(target), "");
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (!a.comparable || !b.comparable || a.exists != b.exists) {
        return false;
    }
    if (a.exists) {
        return a.device == b.device && a.inode == b.inode;
    }
    return a.folderDevice == b.folderDevice && a.folderInode == b.folderInode &&
           std::memcmp(a.name, b.name, std::strlen(a.name) + 1) == 0;
}
