// The calls on a folder and a name, and the other newer calls, on Linux.
#include "os/folder_calls_posix.hpp"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileKind::regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::folder;
    }
    return S_ISLNK(mode) ? FileKind::link : FileKind::device;
}

} // namespace

// One call, fstatat, stands in for fstat, lstat and stat: each library
// function the program calls costs a symbol lookup at every start.
int statusAt(int fd, const char* path, int flags, FileStatus* status) {
    struct stat found;
    if (::fstatat(fd, path, &found, flags) != 0) {
        return -1;
    }
    status->kind = kindOf(found.st_mode);
    status->permissions = found.st_mode & 07777;
    status->device = found.st_dev;
    status->inode = found.st_ino;
    status->owner = found.st_uid;
    status->links = static_cast<std::uint32_t>(found.st_nlink);
    status->size = S_ISREG(found.st_mode) ? static_cast<long long>(found.st_size) : 0;
    return 0;
}

static_assert(currentFolderHandle == AT_FDCWD);

// The calls on a folder and a name go to the kernel directly: each library
// function the program calls costs a symbol lookup at every start.
int realOpenAt(int folder, const char* name, int flags, unsigned permissions) {
    long fd;
    do {
        fd = ::syscall(SYS_openat, folder, name, flags | O_CLOEXEC, static_cast<mode_t>(permissions));
    } while (fd < 0 && errno == EINTR);
    return static_cast<int>(fd);
}

int realStatusAt(int folder, const char* name, FileStatus* status) {
    return statusAt(folder, name, AT_SYMLINK_NOFOLLOW, status);
}

ssize_t realReadLinkAt(int folder, const char* name, char* buffer, size_t size) {
    return static_cast<ssize_t>(::syscall(SYS_readlinkat, folder, name, buffer, size));
}

int realRenameAt(int fromFolder, const char* from, int toFolder, const char* to, RenameMode mode) {
    // renameat2's flags: RENAME_NOREPLACE and RENAME_EXCHANGE.
    constexpr unsigned noReplace = 1;
    constexpr unsigned exchange = 2;
    unsigned flags = mode == RenameMode::absent ? noReplace : mode == RenameMode::exchange ? exchange : 0;
    long result = ::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags);
    // A file system that cannot do the exchange says EINVAL: as a system
    // without it.
    if (result != 0 && flags != 0 && errno == EINVAL) {
        errno = ENOSYS;
    }
    return static_cast<int>(result);
}

int realUnlinkAt(int folder, const char* name) {
    return static_cast<int>(::syscall(SYS_unlinkat, folder, name, 0));
}

int realDuplicate(int fd) {
    return static_cast<int>(::syscall(SYS_fcntl, fd, F_DUPFD_CLOEXEC, 3));
}

int realRandomBytes(void* buffer, size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        long got = ::syscall(SYS_getrandom, bytes, size, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return -1;
        }
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return 0;
}

namespace {

// Asked once: they do not change while the program runs.
long long overflowUserSeen = -1;
long creationMaskSeen = -1;

} // namespace

unsigned realCreationMask() {
    // The mask can only be read by setting it; set back at once. Nothing
    // changes it while the program runs: asked once.
    if (creationMaskSeen < 0) {
        mode_t mask = ::umask(0077);
        ::umask(mask);
        creationMaskSeen = static_cast<long>(mask);
    }
    return static_cast<unsigned>(creationMaskSeen);
}

std::uint32_t realOverflowUserId() {
    if (overflowUserSeen < 0) {
        overflowUserSeen = 65534;
        char text[16] = {};
        int fd = realOpenAt(AT_FDCWD, "/proc/sys/kernel/overflowuid", O_RDONLY, 0);
        if (fd >= 0) {
            auto got = static_cast<ssize_t>(::syscall(SYS_read, fd, text, sizeof text - 1));
            (void)::syscall(SYS_close, fd);
            std::uint32_t value = 0;
            const char* end = text + (got > 0 ? got : 0);
            auto [stop, fault] = std::from_chars(text, end, value);
            if (fault == std::errc() && stop != text && (stop == end || *stop == '\n')) {
                overflowUserSeen = value;
            }
        }
    }
    return static_cast<std::uint32_t>(overflowUserSeen);
}
