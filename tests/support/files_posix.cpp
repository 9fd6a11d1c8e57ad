// What the test file helpers do differently on POSIX systems.
#include "files.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>

bool ScratchFolder::makeDevice(const std::string& name, unsigned major, unsigned minor) const {
    return ::mknod(path(name).c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

std::string missingFileText(bool folderMissing) {
    (void)folderMissing;
    return "No such file or directory";
}
