// The Win32 calls behind the seam, in the shape of the POSIX calls the
// program makes: small numbered handles (windows_handles) and errno.
#include "os/system.hpp"

#include "os/windows_failure.hpp"
#include "os/windows_files.hpp"
#include "os/windows_handles.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

int realSync(int fd) {
    OpenHandle* slot = slotOf(fd);
    if (slot != nullptr && slot->folder) {
        return 0; // Windows makes a rename durable with the file system's own log
    }
    if (!FlushFileBuffers(handleOf(fd))) {
        failWithLastWindowsError();
        return -1;
    }
    return 0;
}

int realChangeMode(int, unsigned) {
    return 0; // no permission bits to keep
}

// A folder is no regular file; a reparse point (a link, which Windows
// follows itself) is what its target is, which its status tells.
EntryKind kindOfFound(const WIN32_FIND_DATAA& found) {
    DWORD attributes = found.dwFileAttributes;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0       ? EntryKind::other
           : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryKind::unknown
                                                              : EntryKind::regular;
}

const char* realNextFolderEntry(int fd, EntryKind* kind) {
    OpenHandle* slot = slotOf(fd);
    if (slot == nullptr || !slot->folder) {
        errno = EBADF;
        return nullptr;
    }
    if (slot->searchDone) {
        return nullptr;
    }
    if (slot->search == INVALID_HANDLE_VALUE) {
        slot->search = FindFirstFileA(slot->pattern, &slot->found);
        if (slot->search == INVALID_HANDLE_VALUE) {
            slot->searchDone = true;
            DWORD code = GetLastError();
            if (code != ERROR_FILE_NOT_FOUND && code != ERROR_NO_MORE_FILES) {
                failWithWindowsError(code);
            }
            return nullptr;
        }
    } else if (!FindNextFileA(slot->search, &slot->found)) {
        slot->searchDone = true;
        return nullptr;
    }
    *kind = kindOfFound(slot->found);
    return slot->found.cFileName;
}

int realLockFile(int fd) {
    OVERLAPPED at{};
    if (!LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        DWORD code = GetLastError();
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
            errno = EWOULDBLOCK;
        } else {
            failWithWindowsError(code);
        }
        return -1;
    }
    return 0;
}

long long realMonotonicMillis() {
    return static_cast<long long>(GetTickCount64());
}

// A console is written as UTF-16 or in code page 437 by windowsWrite.
ConsoleKind realConsoleKind(int fd) {
    DWORD mode = 0;
    return GetConsoleMode(handleOf(fd), &mode) ? ConsoleKind::systemConsole : ConsoleKind::file;
}

int realClockSecond() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wSecond;
}

long long realEpochSeconds() {
    // FILETIME counts 100 ns steps from 1601; 11644473600 s lie before 1970.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<long long>(ticks / 10000000ULL) - 11644473600LL;
}

const char* realEnvironmentValue(const char* name) {
    return std::getenv(name);
}

void realPause() {
    Sleep(10);
}

// Beep sounds for a set time and returns when it is over: the tone lasts
// to the end of the current second, as the alarm's clock wants it.
void realSpeakerOn(int hertz) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    Beep(static_cast<DWORD>(hertz), 1000u - now.wMilliseconds);
}

void realSpeakerOff() {
}

void realExitProcess(int code) {
    ExitProcess(static_cast<UINT>(code));
}

// Windows keeps no owner or mode bits the program reads: every file counts
// as the run's own, and folders' rights are left to the renames.
std::uint32_t realUserId() {
    return 0;
}

// Nor users to switch to: a run works as the one who started it.
int realTakeUserGroups(std::uint32_t, std::uint32_t*) {
    errno = ENOSYS;
    return -1;
}

int realSetIds(std::uint32_t) {
    errno = ENOSYS;
    return -1;
}

int realProcessIds(ProcessIds*) {
    errno = ENOSYS;
    return -1;
}

int realFolderWritable(const char*) {
    return 0;
}

// Handles are opened blocking; the flag means nothing here.
int realMakeBlocking(int) {
    return 0;
}

// The standard handles are the system's; a missing one fails as a write.
int realGuardStandardStreams() {
    return 0;
}

int realCurrentFolder(char* buffer, size_t size) {
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(size), buffer);
    if (length == 0) {
        failWithLastWindowsError();
        return -1;
    }
    if (length >= size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return 0;
}

constexpr SystemCalls realCalls = {
    .open = windowsOpen,
    .read = windowsRead,
    .seek = windowsSeek,
    .write = windowsWrite,
    .close = windowsClose,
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
    .speakerOn = realSpeakerOn,
    .speakerOff = realSpeakerOff,
    .exitProcess = realExitProcess,
    .userId = realUserId,
    .folderWritable = realFolderWritable,
    .makeBlocking = realMakeBlocking,
    .guardStandardStreams = realGuardStandardStreams,
    .currentFolder = realCurrentFolder,
    .openAt = windowsOpenAt,
    .statusAt = windowsStatusAt,
    .readLinkAt = windowsReadLinkAt,
    .renameAt = windowsRenameAt,
    .unlinkAt = windowsUnlinkAt,
    .duplicate = windowsDuplicate,
    .randomBytes = windowsRandomBytes,
    .creationMask = windowsCreationMask,
    .overflowUserId = windowsOverflowUserId,
    .takeUserGroups = realTakeUserGroups,
    .setGroupIds = realSetIds,
    .setUserIds = realSetIds,
    .processIds = realProcessIds,
};

} // namespace

const SystemCalls realSystemCalls = realCalls;
SystemCalls systemCalls = realCalls;
