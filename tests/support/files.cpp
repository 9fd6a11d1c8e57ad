// Files for tests: scratch folders, whole-file reads and device nodes.
#include "files.hpp"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScratchFolder::ScratchFolder() {
    char pattern[] = "/tmp/stelvix-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    root = pattern;
}

ScratchFolder::~ScratchFolder() {
    // Folders a test made unreadable are opened up first, so all goes.
    std::string command = "chmod -R u+rwx '" + root + "' 2>/dev/null; rm -rf '" + root + "'";
    if (std::system(command.c_str()) != 0) {
        // Nothing more to do in a destructor.
    }
}

std::string ScratchFolder::path(const std::string& name) const {
    return root + "/" + name;
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ScratchFolder::read(const std::string& name) const {
    return readWholeFile(path(name));
}

bool ScratchFolder::exists(const std::string& name) const {
    struct stat status;
    return ::lstat(path(name).c_str(), &status) == 0;
}

std::vector<std::string> ScratchFolder::names() const {
    std::vector<std::string> result;
    DIR* folder = ::opendir(root.c_str());
    if (folder == nullptr) {
        return result;
    }
    while (dirent* entry = ::readdir(folder)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            result.push_back(name);
        }
    }
    ::closedir(folder);
    std::sort(result.begin(), result.end());
    return result;
}

bool ScratchFolder::makeDevice(const std::string& name, unsigned major, unsigned minor) const {
    return ::mknod(path(name).c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}
