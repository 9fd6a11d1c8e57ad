// The Win32 calls on files by name behind the seam (windows_files.cpp):
// the status of a handle or a path, and the calls on a folder and a name.
#pragma once

#include "os/system.hpp"

#include <windows.h>

int realFileStatus(int fd, FileStatus* status);
int realPathStatus(const char* path, FileStatus* status);

int windowsOpenAt(int folder, const char* name, int flags, unsigned permissions);
int windowsStatusAt(int folder, const char* name, FileStatus* status);
ssize_t windowsReadLinkAt(int folder, const char* name, char* buffer, size_t size);
int windowsRenameAt(int fromFolder, const char* from, int toFolder, const char* to, RenameMode mode);
int windowsUnlinkAt(int folder, const char* name);
int windowsRandomBytes(void* buffer, size_t size);
unsigned windowsCreationMask();
std::uint32_t windowsOverflowUserId();
