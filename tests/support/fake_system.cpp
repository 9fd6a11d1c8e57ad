// A fake operating system behind the seam.
#include "fake_system.hpp"

#include "os/system.hpp"

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::jmp_buf exitJump;
int exitStatus = 0;
int clockTicks = 0;
int tones = 0;
std::string consoleBytes;
std::string errorBytes;

bool counting = false;
bool countEveryKind = true;
Operation countedKind = Operation::open;
int failingOperation = 0;
int operationCount = 0;
bool consoleBroken = false;

// Fixed storage, so that counting operations allocates nothing during a run.
constexpr int maxRecords = 4096;
constexpr int maxDescriptors = 1024;
constexpr int pathSize = 256;

struct StoredRecord {
    Operation kind;
    bool forWriting;
    char path[pathSize];
};

bool known(int fd) {
    return fd >= 0 && fd < maxDescriptors;
}

StoredRecord records[maxRecords];
int recordCount = 0;
// The path and mode each open descriptor was opened with.
char openPaths[maxDescriptors][pathSize];
bool openForWriting[maxDescriptors];
constexpr int maxBrokenPaths = 4;
char brokenPaths[maxBrokenPaths][pathSize];
int brokenCount = 0;

bool writesFail(int fd) {
    for (int i = 0; i < brokenCount && known(fd); ++i) {
        if (std::strncmp(openPaths[fd], brokenPaths[i], std::strlen(brokenPaths[i])) == 0) {
            return true;
        }
    }
    return false;
}

void copyPath(char (&to)[pathSize], const char* from) {
    std::strncpy(to, from, pathSize - 1);
    to[pathSize - 1] = '\0';
}

// True when this operation is the one to fail.
bool strike(Operation kind, const char* path, bool forWriting) {
    if (!counting || (!countEveryKind && kind != countedKind)) {
        return false;
    }
    ++operationCount;
    if (recordCount < maxRecords) {
        StoredRecord& record = records[recordCount++];
        record.kind = kind;
        record.forWriting = forWriting;
        copyPath(record.path, path);
    }
    return operationCount == failingOperation;
}

bool strike(Operation kind, int fd) {
    return strike(kind, known(fd) ? openPaths[fd] : "", known(fd) && openForWriting[fd]);
}

int fakeOpen(const char* path, int flags, unsigned mode) {
    bool forWriting = (flags & O_ACCMODE) != O_RDONLY;
    if (strike(Operation::open, path, forWriting)) {
        errno = EIO;
        return -1;
    }
    int fd = realSystemCalls.open(path, flags, mode);
    if (known(fd)) {
        copyPath(openPaths[fd], path);
        openForWriting[fd] = forWriting;
    }
    return fd;
}

ssize_t fakeRead(int fd, void* buffer, size_t size) {
    if (strike(Operation::read, fd)) {
        errno = EIO;
        return -1;
    }
    return realSystemCalls.read(fd, buffer, size);
}

ssize_t fakeWrite(int fd, const void* bytes, size_t size) {
    if (fd == 1 && consoleBroken) {
        errno = EPIPE;
        return -1;
    }
    if (fd == 1 || fd == 2) {
        (fd == 1 ? consoleBytes : errorBytes).append(static_cast<const char*>(bytes), size);
        return static_cast<ssize_t>(size);
    }
    if (strike(Operation::write, fd) || writesFail(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return realSystemCalls.write(fd, bytes, size);
}

int fakeClose(int fd) {
    bool fail = strike(Operation::close, fd);
    int result = realSystemCalls.close(fd);
    if (fail) {
        errno = EIO;
        return -1;
    }
    return result;
}

int fakeSync(int fd) {
    if (strike(Operation::sync, fd)) {
        errno = EIO;
        return -1;
    }
    return realSystemCalls.sync(fd);
}

int fakeRename(const char* from, const char* to) {
    if (strike(Operation::rename, from, true)) {
        errno = EIO;
        return -1;
    }
    return realSystemCalls.rename(from, to);
}

ConsoleKind fakeConsoleKind(int) {
    return ConsoleKind::file;
}

int fakeFileStatus(int fd, FileStatus* status) {
    if (fd == 1) {
        // The captured console behaves as a redirected file.
        *status = {};
        status->kind = FileKind::regular;
        status->permissions = 0644;
        return 0;
    }
    return realSystemCalls.fileStatus(fd, status);
}

int fakeClockSecond() {
    // Every reading is a new second, so the alarm takes no time.
    return clockTicks++ % 60;
}

void fakePause() {
}

void fakeSpeakerOn(int) {
    ++tones;
}

void fakeSpeakerOff() {
}

void fakeExit(int code) {
    exitStatus = code;
    std::longjmp(exitJump, 1);
}

} // namespace

FakeSystem::FakeSystem() {
    systemCalls.open = fakeOpen;
    systemCalls.read = fakeRead;
    systemCalls.write = fakeWrite;
    systemCalls.close = fakeClose;
    systemCalls.sync = fakeSync;
    systemCalls.rename = fakeRename;
    systemCalls.consoleKind = fakeConsoleKind;
    systemCalls.fileStatus = fakeFileStatus;
    systemCalls.clockSecond = fakeClockSecond;
    systemCalls.pause = fakePause;
    systemCalls.speakerOn = fakeSpeakerOn;
    systemCalls.speakerOff = fakeSpeakerOff;
    systemCalls.exitProcess = fakeExit;
    consoleBytes.clear();
    errorBytes.clear();
    tones = 0;
    counting = false;
    consoleBroken = false;
    brokenCount = 0;
}

FakeSystem::~FakeSystem() {
    systemCalls = realSystemCalls;
    brokenCount = 0;
}

int catchExit(void (*body)()) {
    if (setjmp(exitJump) == 0) {
        body();
        return -1;
    }
    return exitStatus;
}

void countOperations(int failAt, Operation only) {
    counting = true;
    countEveryKind = false;
    countedKind = only;
    failingOperation = failAt;
    operationCount = 0;
    recordCount = 0;
}

void countAllOperations(int failAt) {
    counting = true;
    countEveryKind = true;
    failingOperation = failAt;
    operationCount = 0;
    recordCount = 0;
}

std::vector<OperationRecord> operationLog() {
    std::vector<OperationRecord> log;
    for (int i = 0; i < recordCount; ++i) {
        log.push_back({records[i].kind, records[i].path, records[i].forWriting});
    }
    return log;
}

int operationsCounted() {
    return operationCount;
}

void stopCounting() {
    counting = false;
}

void failWritesTo(const std::string& path) {
    if (brokenCount < maxBrokenPaths) {
        copyPath(brokenPaths[brokenCount++], path.c_str());
    }
}

void stopFailingWrites() {
    brokenCount = 0;
}

void failConsole(bool fail) {
    consoleBroken = fail;
}

std::string takeConsole() {
    std::string bytes = consoleBytes;
    consoleBytes.clear();
    return bytes;
}

std::string takeErrors() {
    std::string bytes = errorBytes;
    errorBytes.clear();
    return bytes;
}

int takeTones() {
    int count = tones;
    tones = 0;
    return count;
}
