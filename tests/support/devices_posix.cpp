// Device nodes for tests, where the system has them.
#include "files.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>

bool ScratchFolder::makeDevice(const std::string& name, unsigned major, unsigned minor) const {
    return ::mknod(path(name).c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}
