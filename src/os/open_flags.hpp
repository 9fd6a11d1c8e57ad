// The POSIX open flags and ssize_t on every system the program builds for.
// Windows' C library has the basic flags; the ones it lacks get values of
// their own that its open never sees, since the Windows calls behind the
// seam read them.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#ifdef _WIN32
#ifndef O_DIRECTORY
#define O_DIRECTORY 0x200000
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0x400000
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0x800000
#endif
#ifndef O_PATH
#define O_PATH 0x1000000
#endif
#endif
