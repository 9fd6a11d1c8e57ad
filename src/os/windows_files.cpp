// The Win32 calls on files by name behind the seam: status, rename and
// removal, and the calls on a folder and a name, which Windows takes as
// the folder's path joined with the name.
#include "os/windows_files.hpp"

#include "os/windows_failure.hpp"
#include "os/windows_handles.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

int statusOfHandle(HANDLE handle, FileStatus* status) {
    *status = {};
    DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
            failWithLastWindowsError();
            return -1;
        }
        status->kind = FileKind::device; // a console, NUL, a pipe
        status->links = 1;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information)) {
        failWithLastWindowsError();
        return -1;
    }
    bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status->links = information.nNumberOfLinks;
    status->kind = folder ? FileKind::folder : FileKind::regular;
    status->device = information.dwVolumeSerialNumber;
    status->inode =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    std::uint64_t size =
        (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    status->size = folder ? 0 : static_cast<long long>(size);
    return 0;
}

} // namespace

// A folder's handle is its path: its status is the folder's own, looked up
// by that path, so that two paths to one folder ("players.idx" and
// "./players.idx") give one identity. A folder that cannot be looked up
// shows none.
int realFileStatus(int fd, FileStatus* status) {
    OpenHandle* slot = slotOf(fd);
    if (slot != nullptr && slot->folder) {
        char path[sizeof slot->pattern];
        std::size_t length = std::strlen(slot->pattern) - 1; // without the "*"
        std::memcpy(path, slot->pattern, length);
        path[length] = '\0';
        if (realPathStatus(path, status) == 0 && status->kind == FileKind::folder) {
            return 0;
        }
        *status = {};
        status->kind = FileKind::folder;
        status->links = 1;
        return 0;
    }
    return statusOfHandle(handleOf(fd), status);
}

// Opened for its status only: no access asked, folders allowed.
int realPathStatus(const char* path, FileStatus* status) {
    HANDLE file = CreateFileA(path, 0, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failWithLastWindowsError();
        return -1;
    }
    int result = statusOfHandle(file, status);
    CloseHandle(file);
    return result;
}

namespace {

// Windows follows its links itself; the program sees the files they name.
int realLinkStatus(const char* path, FileStatus* status) {
    return realPathStatus(path, status);
}

// The folder's path joined with the name: the folder handle's search
// pattern without its "*", or the name alone for the current folder.
bool joinedPath(int folder, const char* name, char (&path)[pathCapacity]) {
    std::size_t length = 0;
    if (folder != currentFolderHandle) {
        OpenHandle* slot = slotOf(folder);
        if (slot == nullptr || !slot->folder) {
            errno = EBADF;
            return false;
        }
        length = std::strlen(slot->pattern) - 1;
        std::memcpy(path, slot->pattern, length);
    }
    std::size_t nameLength = std::strlen(name);
    if (length + nameLength + 1 > sizeof path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(path + length, name, nameLength + 1);
    return true;
}

// Windows refuses to replace a file while any process has it open, even
// for a moment (another run taking its status, a viewer, a virus scanner):
// the rename is tried again for up to a second before it counts as failed.
constexpr int renameTries = 100;

int realRename(const char* from, const char* to) {
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return 0;
        }
        DWORD code = GetLastError();
        if ((code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) || attempt == renameTries) {
            failWithWindowsError(code);
            return -1;
        }
        Sleep(10);
    }
}

int realUnlink(const char* path) {
    if (!DeleteFileA(path)) {
        failWithLastWindowsError();
        return -1;
    }
    return 0;
}

} // namespace

int windowsOpenAt(int folder, const char* name, int flags, unsigned permissions) {
    char path[pathCapacity];
    return joinedPath(folder, name, path) ? windowsOpen(path, flags, permissions) : -1;
}

int windowsStatusAt(int folder, const char* name, FileStatus* status) {
    char path[pathCapacity];
    return joinedPath(folder, name, path) ? realLinkStatus(path, status) : -1;
}

ssize_t windowsReadLinkAt(int, const char*, char*, size_t) {
    errno = EINVAL; // Windows follows its links itself
    return -1;
}

int windowsRenameAt(int fromFolder, const char* from, int toFolder, const char* to, RenameMode mode) {
    char fromPath[pathCapacity];
    char toPath[pathCapacity];
    if (!joinedPath(fromFolder, from, fromPath) || !joinedPath(toFolder, to, toPath)) {
        return -1;
    }
    if (mode != RenameMode::replace) {
        errno = ENOSYS; // no exchange, and the commit keeps its plain renames
        return -1;
    }
    return realRename(fromPath, toPath);
}

int windowsUnlinkAt(int folder, const char* name) {
    char path[pathCapacity];
    return joinedPath(folder, name, path) ? realUnlink(path) : -1;
}

int windowsRandomBytes(void* buffer, size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t at = 0; at < size; at += sizeof(unsigned int)) {
        unsigned int value = 0;
        if (rand_s(&value) != 0) {
            errno = EIO;
            return -1;
        }
        size_t part = size - at < sizeof value ? size - at : sizeof value;
        std::memcpy(bytes + at, &value, part);
    }
    return 0;
}

unsigned windowsCreationMask() {
    return 0; // no permission bits to mask
}

std::uint32_t windowsOverflowUserId() {
    return 0xFFFFFFFFu; // no user namespaces; every owner reads as 0
}
