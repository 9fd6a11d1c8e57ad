// What the test file helpers do differently on POSIX systems.
#include "files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Makes device nodes with mknod and holds locks with flock. The holder handed out is the open
// descriptor itself, so closing it also drops the lock.
bool ScratchFolder::makeDevice(const std::string& name, unsigned major, unsigned minor) const {
    return ::mknod(path(name).c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

std::string missingFileText(bool folderMissing) {
    (void)folderMissing;
    return "No such file or directory";
}

int lockedOpen(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the test.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void releaseLockedOpen(int holder) {
    if (holder >= 0) {
        ::close(holder);
    }
}
