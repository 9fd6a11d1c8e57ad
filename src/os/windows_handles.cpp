// The numbered handles of the Windows system layer and the POSIX open,
// read, write and close over them. Paths go to the ANSI calls as the
// bytes they are.
#include "os/windows_handles.hpp"

#include "os/windows_failure.hpp"
#include "support/code_page.hpp"
#include "support/limits.hpp"

#include <cerrno>
#include <cstring>

namespace {

// 0 to 2 are the standard handles; the program's own files follow.
constexpr int firstHandle = 3;
// A file's number is its index here plus firstHandle, so index 0 is handle 3. Windows handles
// never leave this layer as numbers; a slot counts as free as soon as its used flag is false.
OpenHandle handles[maxOpenHandles];

// The slot comes back reset but not marked used: the caller sets used once its open has succeeded,
// so a failed open needs no clean-up. Two calls in a row without that step would give the same
// slot.
int freeSlot() {
    for (int i = 0; i < maxOpenHandles; ++i) {
        if (!handles[i].used) {
            handles[i] = {};
            handles[i].handle = INVALID_HANDLE_VALUE;
            handles[i].search = INVALID_HANDLE_VALUE;
            return i;
        }
    }
    errno = EMFILE;
    return -1;
}

bool isFolderPath(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// No Windows handle is opened for a folder. The slot keeps only a search pattern made from the
// path, and the calls by folder and name take the path back out of it.
int openFolder(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A folder missing on the way to a file, as CreateFile says it.
        DWORD code = GetLastError();
        failWithWindowsError(code == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : code);
        return -1;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        errno = ENOTDIR;
        return -1;
    }
    std::size_t length = std::strlen(path);
    int index = freeSlot();
    if (index < 0) {
        return -1;
    }
    OpenHandle& slot = handles[index];
    slot.used = true;
    slot.folder = true;
    std::memcpy(slot.pattern, path, length);
    // The path "data" becomes "data\*"; one that already ends in a separator gets only the star.
    // The pattern must end in exactly one added character, since realFileStatus and joinedPath
    // drop the last one to get the path with its separator.
    if (length > 0 && !endsFolderPart(path[length - 1])) {
        slot.pattern[length++] = '\\';
    }
    slot.pattern[length++] = '*';
    slot.pattern[length] = '\0';
    return firstHandle + index;
}

// O_EXCL counts only together with O_CREAT, where CREATE_NEW fails if the file exists. O_CREAT
// with O_TRUNC empties an existing file, while O_CREAT alone keeps its contents.
DWORD dispositionOf(int flags) {
    bool create = (flags & O_CREAT) != 0;
    if (create && (flags & O_EXCL) != 0) {
        return CREATE_NEW;
    }
    if (create) {
        return (flags & O_TRUNC) != 0 ? CREATE_ALWAYS : OPEN_ALWAYS;
    }
    return (flags & O_TRUNC) != 0 ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

DWORD accessOf(int flags) {
    // The access mode is a field of values, not separate bits, so it is masked out and compared
    // whole. Reading only is the default case.
    switch (flags & O_ACCMODE) {
    case O_WRONLY:
        return GENERIC_WRITE;
    case O_RDWR:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

// A console shows the code page 437 bytes as they are only when its output
// code page is 437; otherwise they go as UTF-16, so boxes and shades show
// right whatever code page the console has.
ssize_t writeConsole(HANDLE console, const char* bytes, size_t size) {
    if (GetConsoleOutputCP() == 437) {
        DWORD put = 0;
        if (!WriteFile(console, bytes, static_cast<DWORD>(size), &put, nullptr)) {
            failWithLastWindowsError();
            return -1;
        }
        return static_cast<ssize_t>(put);
    }
    // Each code page 437 byte becomes one UTF-16 unit, so the buffer's 512 units take 512 bytes a
    // round: 1,200 bytes go out as 512, 512 and 176.
    wchar_t wide[512];
    size_t done = 0;
    while (done < size) {
        DWORD count = 0;
        while (done < size && count < sizeof wide / sizeof wide[0]) {
            wide[count++] = static_cast<wchar_t>(cp437CodePoint(static_cast<unsigned char>(bytes[done++])));
        }
        DWORD shown = 0;
        if (!WriteConsoleW(console, wide, count, &shown, nullptr)) {
            failWithLastWindowsError();
            return -1;
        }
    }
    return static_cast<ssize_t>(size);
}

} // namespace

// Numbers 0 to 2 give a negative index and so null, as do closed numbers and those past the table.
// The pointer stays good only until the slot is closed and taken again.
OpenHandle* slotOf(int fd) {
    int index = fd - firstHandle;
    if (index < 0 || index >= maxOpenHandles || !handles[index].used) {
        return nullptr;
    }
    return &handles[index];
}

HANDLE handleOf(int fd) {
    switch (fd) {
    case 0:
        return GetStdHandle(STD_INPUT_HANDLE);
    case 1:
        return GetStdHandle(STD_OUTPUT_HANDLE);
    case 2:
        return GetStdHandle(STD_ERROR_HANDLE);
    default:
        break;
    }
    OpenHandle* slot = slotOf(fd);
    // A folder has no Windows handle to give, so reading, writing or seeking on its number fails
    // in the Windows call as on an invalid handle.
    return slot != nullptr && !slot->folder ? slot->handle : INVALID_HANDLE_VALUE;
}

int windowsOpen(const char* path, int flags, unsigned) {
    if ((flags & O_DIRECTORY) != 0) {
        return openFolder(path);
    }
    int index = freeSlot();
    if (index < 0) {
        return -1;
    }
    HANDLE file = CreateFileA(path, accessOf(flags), shareAll, nullptr, dispositionOf(flags),
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        // CreateFile without FILE_FLAG_BACKUP_SEMANTICS refuses a folder with the same code as a
        // file one may not open. The attributes tell the two apart, and the code is saved first
        // because this lookup can change GetLastError.
        if (code == ERROR_ACCESS_DENIED && isFolderPath(path)) {
            errno = EISDIR;
        } else {
            failWithWindowsError(code);
        }
        return -1;
    }
    handles[index].used = true;
    handles[index].handle = file;
    return firstHandle + index;
}

ssize_t windowsRead(int fd, void* buffer, size_t size) {
    DWORD got = 0;
    // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB. A larger request comes
    // back short, and the caller has to go on from the count returned.
    DWORD asked = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    if (!ReadFile(handleOf(fd), buffer, asked, &got, nullptr)) {
        DWORD code = GetLastError();
        if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) {
            return 0; // the writer closed its end: the end of the input
        }
        failWithWindowsError(code);
        return -1;
    }
    return static_cast<ssize_t>(got);
}

int windowsSeek(int fd, long long offset) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(handleOf(fd), distance, nullptr, FILE_BEGIN)) {
        failWithLastWindowsError();
        return -1;
    }
    return 0;
}

ssize_t windowsWrite(int fd, const void* bytes, size_t size) {
    HANDLE handle = handleOf(fd);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console, so output sent to a file or pipe keeps its bytes
    // unchanged. Only handle 1 is tested; handle 2 gets plain bytes even on a console.
    if (fd == 1 && GetConsoleMode(handle, &mode)) {
        return writeConsole(handle, static_cast<const char*>(bytes), size);
    }
    DWORD put = 0;
    DWORD asked = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    if (!WriteFile(handle, bytes, asked, &put, nullptr)) {
        failWithLastWindowsError();
        return -1;
    }
    return static_cast<ssize_t>(put);
}

int windowsClose(int fd) {
    OpenHandle* slot = slotOf(fd);
    if (slot == nullptr) {
        errno = EBADF;
        return -1;
    }
    // The number is given up before the Windows call, so it is free again even when CloseHandle
    // fails. The slot's other fields stay readable until freeSlot resets them.
    slot->used = false;
    if (slot->folder) {
        if (slot->search != INVALID_HANDLE_VALUE) {
            FindClose(slot->search);
        }
        return 0;
    }
    if (!CloseHandle(slot->handle)) {
        failWithLastWindowsError();
        return -1;
    }
    return 0;
}

int windowsDuplicate(int fd) {
    OpenHandle* slot = slotOf(fd);
    if (slot == nullptr) {
        errno = EBADF;
        return -1;
    }
    // The source slot is in use, so freeSlot can't return or reset it, and the pointer to it stays
    // valid.
    int index = freeSlot();
    if (index < 0) {
        return -1;
    }
    // A folder is its path: the copy names the same one, with no scan
    // under way.
    if (slot->folder) {
        OpenHandle& copy = handles[index];
        copy.used = true;
        copy.folder = true;
        copy.search = INVALID_HANDLE_VALUE;
        copy.searchDone = false;
        std::memcpy(copy.pattern, slot->pattern, sizeof copy.pattern);
        return firstHandle + index;
    }
    HANDLE copy = INVALID_HANDLE_VALUE;
    // Both handles refer to one open file and share its position: a seek or read through one moves
    // the other. Each still has to be closed by itself.
    if (!DuplicateHandle(GetCurrentProcess(), slot->handle, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        failWithLastWindowsError();
        return -1;
    }
    handles[index].used = true;
    handles[index].folder = false;
    handles[index].handle = copy;
    return firstHandle + index;
}
