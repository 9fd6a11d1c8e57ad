// An in-memory file system behind the system-call seam.
#include "memory_files.hpp"

#include "fake_system.hpp"
#include "os/system.hpp"
#include "run/run_ranking.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <utility>

namespace {

constexpr int firstDescriptor = 100;
constexpr int maxDescriptors = 64;
constexpr int folderFile = -2;

std::map<std::string, std::string> files;

struct Descriptor {
    bool open;
    std::string path;
    std::size_t position;
};

Descriptor descriptors[maxDescriptors];

Descriptor* descriptor(int fd) {
    int index = fd - firstDescriptor;
    if (index < 0 || index >= maxDescriptors || !descriptors[index].open) {
        return nullptr;
    }
    return &descriptors[index];
}

int memoryOpen(const char* path, int flags, unsigned) {
    bool exists = files.count(path) != 0;
    if ((flags & O_DIRECTORY) != 0) {
        exists = true;
    } else if (!exists && (flags & O_CREAT) == 0) {
        errno = ENOENT;
        return -1;
    } else if (exists && (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) {
        errno = EEXIST;
        return -1;
    }
    if ((flags & O_DIRECTORY) == 0 && (!exists || (flags & O_TRUNC) != 0)) {
        files[path].clear();
    }
    for (int i = 0; i < maxDescriptors; ++i) {
        if (!descriptors[i].open) {
            descriptors[i] = {true, (flags & O_DIRECTORY) != 0 ? std::string() : path, 0};
            return firstDescriptor + i;
        }
    }
    errno = EMFILE;
    return -1;
}

ssize_t memoryRead(int fd, void* buffer, size_t size) {
    Descriptor* d = descriptor(fd);
    if (d == nullptr) {
        errno = EBADF;
        return -1;
    }
    const std::string& bytes = files[d->path];
    std::size_t count = bytes.size() > d->position ? bytes.size() - d->position : 0;
    count = count < size ? count : size;
    std::memcpy(buffer, bytes.data() + d->position, count);
    d->position += count;
    return static_cast<ssize_t>(count);
}

int memorySeek(int fd, long long offset) {
    Descriptor* d = descriptor(fd);
    if (d == nullptr || offset < 0) {
        errno = d == nullptr ? EBADF : EINVAL;
        return -1;
    }
    d->position = static_cast<std::size_t>(offset);
    return 0;
}

ssize_t memoryWrite(int fd, const void* bytes, size_t size) {
    if (fd == 1 || fd == 2) {
        return static_cast<ssize_t>(size);
    }
    Descriptor* d = descriptor(fd);
    if (d == nullptr) {
        errno = EBADF;
        return -1;
    }
    files[d->path].append(static_cast<const char*>(bytes), size);
    return static_cast<ssize_t>(size);
}

int memoryClose(int fd) {
    Descriptor* d = descriptor(fd);
    if (d == nullptr) {
        errno = EBADF;
        return -1;
    }
    d->open = false;
    return 0;
}

int memorySync(int) {
    return 0;
}

int memoryRename(const char* from, const char* to) {
    auto found = files.find(from);
    if (found == files.end()) {
        errno = ENOENT;
        return -1;
    }
    files[to] = found->second;
    files.erase(from);
    return 0;
}

int memoryUnlink(const char* path) {
    return files.erase(path) != 0 ? 0 : (errno = ENOENT, -1);
}

// Every file its own inode, so the run's same-file checks see them apart;
// the one folder is the current one.
int memoryLinkStatus(const char* path, FileStatus* status) {
    *status = {};
    if (std::strcmp(path, ".") == 0) {
        status->kind = FileKind::folder;
        status->inode = 1;
        return 0;
    }
    if (files.count(path) == 0) {
        errno = ENOENT;
        return -1;
    }
    status->kind = FileKind::regular;
    status->inode = std::hash<std::string>{}(path) | 2;
    return 0;
}

// An open file has the status of its path (the folder's is "."); the
// standard descriptors are plain files.
int memoryFileStatus(int fd, FileStatus* status) {
    Descriptor* d = descriptor(fd);
    if (d == nullptr) {
        *status = {};
        status->kind = FileKind::regular;
        return 0;
    }
    return memoryLinkStatus(d->path.empty() ? "." : d->path.c_str(), status);
}

int memoryChangeMode(int, unsigned) {
    return 0;
}

// The calls on a folder and a name: there is one folder, the current one,
// so the folder handle is only passed over.
int memoryOpenAt(int, const char* name, int flags, unsigned permissions) {
    return memoryOpen(name, flags, permissions);
}

int memoryStatusAt(int, const char* name, FileStatus* status) {
    return memoryLinkStatus(name, status);
}

ssize_t memoryReadLinkAt(int, const char*, char*, size_t) {
    errno = EINVAL; // no links
    return -1;
}

int memoryRenameAt(int, const char* from, int, const char* to, RenameMode mode) {
    if (files.count(from) == 0 || (mode == RenameMode::exchange && files.count(to) == 0)) {
        errno = ENOENT;
        return -1;
    }
    if (mode == RenameMode::absent && files.count(to) != 0) {
        errno = EEXIST;
        return -1;
    }
    if (mode == RenameMode::exchange) {
        std::swap(files[from], files[to]);
        return 0;
    }
    return memoryRename(from, to);
}

int memoryUnlinkAt(int, const char* name) {
    return memoryUnlink(name);
}

// A second handle on the same file (the temporaries' locks).
int memoryDuplicate(int fd) {
    Descriptor* d = descriptor(fd);
    if (d == nullptr) {
        errno = EBADF;
        return -1;
    }
    for (int i = 0; i < maxDescriptors; ++i) {
        if (!descriptors[i].open) {
            descriptors[i] = {true, d->path, 0};
            return firstDescriptor + i;
        }
    }
    errno = EMFILE;
    return -1;
}

// The rest of the table that touches files: a lock always had at once, an
// empty folder scan, every folder writable, every file the run's user's
// (owner 0, as the statuses give), standard descriptors left as they are.
int memoryLockFile(int) {
    return 0;
}

const char* memoryNextFolderEntry(int, EntryKind*) {
    return nullptr;
}

int memoryFolderWritable(const char*) {
    return 0;
}

int memoryMakeBlocking(int) {
    return 0;
}

std::uint32_t memoryUserId() {
    return 0;
}

int memoryGuardStandardStreams() {
    return 0;
}

} // namespace

void installMemoryFiles() {
    // The fake system's quiet clock, speaker and returning exit; the files
    // are then replaced by the in-memory ones.
    static FakeSystem quiet;
    systemCalls.open = memoryOpen;
    systemCalls.read = memoryRead;
    systemCalls.seek = memorySeek;
    systemCalls.write = memoryWrite;
    systemCalls.close = memoryClose;
    systemCalls.sync = memorySync;
    systemCalls.fileStatus = memoryFileStatus;
    systemCalls.pathStatus = memoryLinkStatus;
    systemCalls.changeMode = memoryChangeMode;
    systemCalls.lockFile = memoryLockFile;
    systemCalls.nextFolderEntry = memoryNextFolderEntry;
    systemCalls.folderWritable = memoryFolderWritable;
    systemCalls.makeBlocking = memoryMakeBlocking;
    systemCalls.userId = memoryUserId;
    systemCalls.guardStandardStreams = memoryGuardStandardStreams;
    systemCalls.openAt = memoryOpenAt;
    systemCalls.statusAt = memoryStatusAt;
    systemCalls.readLinkAt = memoryReadLinkAt;
    systemCalls.renameAt = memoryRenameAt;
    systemCalls.unlinkAt = memoryUnlinkAt;
    systemCalls.duplicate = memoryDuplicate;
    // Passed through to the real system: nothing of them touches a file.
    // monotonicMillis, epochSeconds, environmentValue, randomBytes,
    // creationMask and overflowUserId; the fake system's clock, pause,
    // speaker, console kind and exit.
}

void putMemoryFile(const std::string& path, const std::string& bytes) {
    files[path] = bytes;
}

std::string memoryFile(const std::string& path) {
    auto found = files.find(path);
    return found == files.end() ? std::string() : found->second;
}

namespace {

char programName[] = "stelvix";
char* arguments[3];

void runProgram() {
    startProgram(2, arguments);
}

} // namespace

int runInMemory(const char* configName) {
    arguments[0] = programName;
    arguments[1] = const_cast<char*>(configName);
    arguments[2] = nullptr;
    return catchExit(runProgram);
}
