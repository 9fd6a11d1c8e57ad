// The Windows process services: the console's control events, and error
// texts in the words of Windows.
#include "os/process.hpp"

#include "os/windows_failure.hpp"

#include <windows.h>

#include <cerrno>
#include <cstring>

namespace {

// What a termination removes: set by the caller at start.
void (*cleanupOnTermination)() = nullptr;

// The highest errno value the C library knows.
constexpr int errnoLimit = 160;
// The Windows error each errno value came from last, 0 for none.
DWORD windowsErrorOf[errnoLimit];
char errorTextBuffer[256];

// The commit is under way: a control event waits for it to end.
volatile LONG holding = 0;

constexpr DWORD controlExitCode = 0xC000013A; // STATUS_CONTROL_C_EXIT

int errnoFor(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_LOCK_VIOLATION:
        return EWOULDBLOCK;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return EOPNOTSUPP;
    default:
        return EIO;
    }
}

// Runs on a thread of its own, while the run goes on.
BOOL WINAPI onControlEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    while (holding != 0) {
        Sleep(1);
    }
    cleanupOnTermination();
    ExitProcess(controlExitCode);
    return TRUE;
}

} // namespace

void failWithWindowsError(unsigned long code) {
    int value = errnoFor(code);
    windowsErrorOf[value] = code;
    errno = value;
}

void failWithLastWindowsError() {
    failWithWindowsError(GetLastError());
}

void catchTerminationSignals(void (*cleanup)()) {
    cleanupOnTermination = cleanup;
    SetConsoleCtrlHandler(onControlEvent, TRUE);
}

void holdTerminationSignals(bool hold) {
    InterlockedExchange(&holding, hold ? 1 : 0);
}

const char* errorText(int code) {
    DWORD windowsCode = code > 0 && code < errnoLimit ? windowsErrorOf[code] : 0;
    if (windowsCode == 0) {
        return std::strerror(code);
    }
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  windowsCode, 0, errorTextBuffer, sizeof errorTextBuffer, nullptr);
    if (length == 0) {
        return std::strerror(code);
    }
    // Windows ends its texts with a line end; the line gets its own.
    while (length > 0 && (errorTextBuffer[length - 1] == '\n' || errorTextBuffer[length - 1] == '\r' ||
                          errorTextBuffer[length - 1] == ' ')) {
        --length;
    }
    errorTextBuffer[length] = '\0';
    return errorTextBuffer;
}
