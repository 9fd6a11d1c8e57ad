// The POSIX system calls on a folder and a name, the status of a file, and
// the random source, behind the seam (system_posix.cpp puts them in the
// table).
#pragma once

#include "os/system.hpp"

#include <sys/types.h>

// fstatat's answer in the seam's terms; flags as fstatat takes them.
int statusAt(int folder, const char* path, int flags, FileStatus* status);

int realOpenAt(int folder, const char* name, int flags, unsigned permissions);
int realStatusAt(int folder, const char* name, FileStatus* status);
ssize_t realReadLinkAt(int folder, const char* name, char* buffer, size_t size);
int realRenameAt(int fromFolder, const char* from, int toFolder, const char* to, RenameMode mode);
int realUnlinkAt(int folder, const char* name);
int realDuplicate(int fd);
int realRandomBytes(void* buffer, size_t size);
unsigned realCreationMask();
std::uint32_t realOverflowUserId();
