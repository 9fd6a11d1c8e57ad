// The numbered handles of the Windows system layer: the standard handles
// 0 to 2, then the files and folders the program opens, with the POSIX
// open, read, write and close over them.
#pragma once

#include "os/path_rules.hpp"
#include "os/system.hpp"

#include <windows.h>

#include <cstddef>

struct OpenHandle {
    bool used;
    bool folder;
    HANDLE handle;
    // A folder's scan: the pattern, the search, the entry it found last,
    // and whether the search is over.
    HANDLE search;
    bool searchDone;
    WIN32_FIND_DATAA found;
    char pattern[pathCapacity + 2];
};

// The slot of a handle the program opened, or null.
OpenHandle* slotOf(int fd);
// The Windows handle behind a number; INVALID_HANDLE_VALUE for none.
HANDLE handleOf(int fd);

// Every file is shared for reading, writing and deletion, as a POSIX file
// is: another run may read it, and the commit may rename over it.
inline constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int windowsOpen(const char* path, int flags, unsigned permissions);
ssize_t windowsRead(int fd, void* buffer, size_t size);
int windowsSeek(int fd, long long offset);
ssize_t windowsWrite(int fd, const void* bytes, size_t size);
int windowsClose(int fd);
// A second numbered handle on the same file (DuplicateHandle).
int windowsDuplicate(int fd);
