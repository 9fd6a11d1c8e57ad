// What the test file helpers do differently on Windows.
#include "files.hpp"

#include <windows.h>

// Windows has no device nodes to make: the tests that need one skip.
bool ScratchFolder::makeDevice(const std::string&, unsigned, unsigned) const {
    return false;
}

std::string missingFileText(bool folderMissing) {
    char text[256];
    DWORD code = folderMissing ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                  0, text, sizeof text, nullptr);
    // The system's messages end in a line break, which is cut off here. A failed FormatMessageA
    // gives length 0 and so an empty string.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ')) {
        --length;
    }
    return std::string(text, length);
}

namespace {

constexpr int maxHolders = 8;
// A null entry is a free slot. Callers get the index, not the handle, so 0 is a valid holder.
HANDLE holders[maxHolders] = {};

} // namespace

int lockedOpen(const std::string& path) {
    for (int i = 0; i < maxHolders; ++i) {
        if (holders[i] != nullptr) {
            continue;
        }
        // Sharing everything leaves other opens, renames and deletes possible, so the lock is the
        // only obstacle.
        HANDLE file =
            CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        OVERLAPPED at{};
        if (file == INVALID_HANDLE_VALUE) {
            return -1;
        }
        // Locks just the first byte, offset 0 and length 1, and fails at once when another handle
        // has it locked.
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            CloseHandle(file);
            return -1;
        }
        holders[i] = file;
        return i;
    }
    // All eight slots are taken.
    return -1;
}

void releaseLockedOpen(int holder) {
    if (holder >= 0 && holder < maxHolders && holders[holder] != nullptr) {
        CloseHandle(holders[holder]);
        // Frees the slot and makes a second release of the same holder do nothing.
        holders[holder] = nullptr;
    }
}
