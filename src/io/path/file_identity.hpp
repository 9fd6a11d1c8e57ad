// Whether two paths name the same file: the same device and inode for
// files that exist, the same folder and name for files not there yet.
// Devices never count as the same file as anything.
#pragma once

#include "io/path/paths.hpp"
#include "support/text.hpp"

#include <cstdint>

struct FileIdentity {
    bool comparable;
    bool exists;
    std::uint64_t device;
    std::uint64_t inode;
    // For a file not there yet: its folder and its name in it (one folder
    // entry's name, so the identities of a run share a page or two).
    std::uint64_t folderDevice;
    std::uint64_t folderInode;
    char name[nameCapacity + 1];
};

// The identity of the file at path; one the run reads next (toRead) is
// opened for that reading and known by its handle (walkPathToRead).
void identifyFile(FileIdentity& identity, const Text& path, bool toRead = false);
// The identity of a file the run has open, from its handle's status.
FileIdentity openedFileIdentity(const FileStatus& opened);
void identifyPath(FileIdentity& identity, const char* path, bool toRead = false);
bool sameFile(const FileIdentity& a, const FileIdentity& b);
