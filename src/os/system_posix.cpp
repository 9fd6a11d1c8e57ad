// The real operating-system calls behind the seam.
#include "os/system.hpp"

#include "os/folder_calls_posix.hpp"
#include "os/locale.hpp"
#include "os/speaker.hpp"
#include "os/user_calls_posix.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace {

int realOpen(const char* path, int flags, unsigned permissions) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, static_cast<mode_t>(permissions));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t realRead(int fd, void* buffer, size_t size) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

int realSeek(int fd, long long offset) {
    return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? -1 : 0;
}

ssize_t realWrite(int fd, const void* bytes, size_t size) {
    ssize_t put;
    do {
        put = ::write(fd, bytes, size);
    } while (put < 0 && errno == EINTR);
    return put;
}

// The scan under way: getdents64 records (struct linux_dirent64: inode
// 8 bytes, offset 8, record length 2, type 1 (DT_REG, DT_UNKNOWN, ...),
// then the NUL-terminated name), read by the system call itself, since
// opendir would allocate its buffer on the heap.
struct FolderScan {
    int fd;
    long filled;
    long at;
    alignas(8) char records[4096];
};
FolderScan scan = {-1, 0, 0, {}};

int realClose(int fd) {
    if (fd == scan.fd) {
        scan.fd = -1; // a scan given up before its end
    }
    return ::close(fd);
}

int realSync(int fd) {
    return ::fsync(fd);
}

int realFileStatus(int fd, FileStatus* status) {
    return statusAt(fd, "", AT_EMPTY_PATH, status);
}

int realChangeMode(int fd, unsigned permissions) {
    return ::fchmod(fd, static_cast<mode_t>(permissions));
}

int realPathStatus(const char* path, FileStatus* status) {
    return statusAt(AT_FDCWD, path, 0, status);
}

const char* realNextFolderEntry(int fd, EntryKind* kind) {
    if (scan.fd != fd) {
        scan = {fd, 0, 0, {}};
    }
    if (scan.at >= scan.filled) {
        scan.filled = ::syscall(SYS_getdents64, fd, scan.records, sizeof scan.records);
        scan.at = 0;
        if (scan.filled <= 0) {
            scan.fd = -1;
            return nullptr;
        }
    }
    unsigned short recordLength;
    std::memcpy(&recordLength, scan.records + scan.at + 16, sizeof recordLength);
    unsigned char type = static_cast<unsigned char>(scan.records[scan.at + 18]);
    *kind = type == DT_REG ? EntryKind::regular : type == DT_UNKNOWN ? EntryKind::unknown : EntryKind::other;
    const char* name = scan.records + scan.at + 19;
    scan.at += recordLength;
    return name;
}

int realLockFile(int fd) {
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

long long realMonotonicMillis() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

ConsoleKind realConsoleKind(int fd) {
    // What isatty asks, without the extra library function.
    termios settings{};
    if (::ioctl(fd, TCGETS, &settings) != 0) {
        return ConsoleKind::file;
    }
    return localeUsesUtf8() ? ConsoleKind::utf8Terminal : ConsoleKind::terminal;
}

int realClockSecond() {
    // Only the seconds count; time zones are whole minutes, so UTC serves.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int>(now.tv_sec % 60);
}

long long realEpochSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec);
}

const char* realEnvironmentValue(const char* name) {
    return std::getenv(name);
}

void realPause() {
    // A poll of nothing waits its time out: one call the program imports
    // already.
    ::poll(nullptr, 0, 10);
}

// Every output is written out before the stop, and nothing registers an
// exit handler, so the process ends at once, without the C library's
// clean-up of streams it never used.
void realExitProcess(int code) {
    ::_exit(code);
}

int realFolderWritable(const char* path) {
    // Asked for the effective user, as the kernel will decide the renames.
    return ::faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS);
}

int realMakeBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    return flags < 0 ? -1 : ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

int realGuardStandardStreams() {
    // One poll tells which of the three are closed (POLLNVAL).
    pollfd streams[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    if (::poll(streams, 3, 0) < 0) {
        return 0;
    }
    int closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if ((streams[fd].revents & POLLNVAL) != 0) {
            closed |= 1 << fd;
            // The lowest free number is fd itself, since the ones below are open.
            (void)::open("/dev/null", O_RDWR);
        }
    }
    return closed;
}

int realCurrentFolder(char* buffer, size_t size) {
    return ::getcwd(buffer, size) != nullptr ? 0 : -1;
}

constexpr SystemCalls realCalls = {
    .open = realOpen,
    .read = realRead,
    .seek = realSeek,
    .write = realWrite,
    .close = realClose,
    .sync = realSync,
    .fileStatus = realFileStatus,
    .changeMode = realChangeMode,
    .pathStatus = realPathStatus,
    .nextFolderEntry = realNextFolderEntry,
    .lockFile = realLockFile,
    .monotonicMillis = realMonotonicMillis,
    .consoleKind = realConsoleKind,
    .clockSecond = realClockSecond,
    .epochSeconds = realEpochSeconds,
    .environmentValue = realEnvironmentValue,
    .pause = realPause,
    .speakerOn = terminalSpeakerOn,
    .speakerOff = terminalSpeakerOff,
    .exitProcess = realExitProcess,
    .userId = realUserId,
    .folderWritable = realFolderWritable,
    .makeBlocking = realMakeBlocking,
    .guardStandardStreams = realGuardStandardStreams,
    .currentFolder = realCurrentFolder,
    .openAt = realOpenAt,
    .statusAt = realStatusAt,
    .readLinkAt = realReadLinkAt,
    .renameAt = realRenameAt,
    .unlinkAt = realUnlinkAt,
    .duplicate = realDuplicate,
    .randomBytes = realRandomBytes,
    .creationMask = realCreationMask,
    .overflowUserId = realOverflowUserId,
    .takeUserGroups = realTakeUserGroups,
    .setGroupIds = realSetGroupIds,
    .setUserIds = realSetUserIds,
    .processIds = realProcessIds,
};

} // namespace

// Both are constant-initialised, so they are in force before any other code runs.
const SystemCalls realSystemCalls = realCalls;
SystemCalls systemCalls = realCalls;
