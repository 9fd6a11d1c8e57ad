// Whether two paths name the same file.
#include "io/path/file_identity.hpp"

#include "io/path/safe_path.hpp"
#include "os/system.hpp"

#include <cerrno>
#include <cstring>

// Fills identities from a path walk or from an open file's status, for sameFile to compare.
// identifyFile passes the path on to identifyPath, whose walk finds either the file's own status
// or, for a missing file, its folder's status and the name in it. The exists flag tells which
// group of fields was filled, so it is checked before they are read.
void identifyFile(FileIdentity& identity, const Text& path, bool toRead) {
    char target[pathCapacity];
    identity.comparable = false;
    identity.exists = false;
    if (toPath(path, target)) {
        identifyPath(identity, target, toRead);
    }
}

void identifyPath(FileIdentity& identity, const char* path, bool toRead) {
    identity.comparable = false;
    identity.exists = false;
    char target[pathCapacity];
    WalkedPath walked;
    if (!joinPath(target, path, std::strlen(path), "")) {
        return;
    }
    if ((toRead ? walkPathToRead(target, walked) : walkPath(target, walked)) != 0) {
        return;
    }
    if (walked.exists) {
        identity.exists = true;
        // A folder or device keeps exists true but is not comparable, so sameFile says false even
        // against itself.
        identity.comparable = walked.status.kind == FileKind::regular;
        identity.device = walked.status.device;
        identity.inode = walked.status.inode;
    } else {
        identity.comparable = true;
        identity.folderDevice = walked.folderStatus.device;
        identity.folderInode = walked.folderStatus.inode;
        std::memcpy(identity.name, walked.name, std::strlen(walked.name) + 1);
    }
    closeWalkedPath(walked);
}

FileIdentity openedFileIdentity(const FileStatus& opened) {
    FileIdentity identity{};
    identity.exists = true;
    identity.comparable = opened.kind == FileKind::regular;
    identity.device = opened.device;
    identity.inode = opened.inode;
    return identity;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (!a.comparable || !b.comparable || a.exists != b.exists) {
        return false;
    }
    if (a.exists) {
        return a.device == b.device && a.inode == b.inode;
    }
    // Reached only when neither file exists; the closing NUL is compared too, so "a" and "ab"
    // differ.
    return a.folderDevice == b.folderDevice && a.folderInode == b.folderInode &&
           std::memcmp(a.name, b.name, std::strlen(a.name) + 1) == 0;
}
