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
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ')) {
        --length;
    }
    return std::string(text, length);
}
