// A fake operating system behind the seam.
#include "fake_system.hpp"

#include "os/system.hpp"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Swaps entries of the systemCalls table for replacements while a FakeSystem lives, so that a run
// can be steered and observed inside the test process. File functions such as fakeRead first ask
// strike, which runs a waiting action, counts and logs the operation and says whether to fail it;
// if not, they go on to realSystemCalls. Console output, tones, the clock and the switch of user
// are answered from memory. The replacements are plain functions without an object, so their state
// is shared at file scope. A test arms a failure, runs the code under catchExit, then reads the
// log and the captured output.
std::jmp_buf exitJump;
int exitStatus = 0;
int clockTicks = 0;
int tones = 0;
std::string consoleBytes;
std::string errorBytes;

bool counting = false;
bool countEveryKind = true;
bool countWritingOnly = false;
Operation countedKind = Operation::open;
// Operations are numbered from 1, so 0 lets every one succeed while they are still counted.
int failingOperation = 0;
int operationCount = 0;
bool consoleBroken = false;

// Fixed storage, so that counting operations allocates nothing during a run.
constexpr int maxRecords = 4096;
constexpr int maxDescriptors = 1024;
constexpr int pathSize = 512;

struct StoredRecord {
    Operation kind;
    bool forWriting;
    unsigned permissions;
    char path[pathSize];
    char target[pathSize];
};

// Guards every index into openPaths and openForWriting: a failed open's -1 and descriptors from
// 1024 up have no entry there.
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

// Compares by prefix, so "out/a" also breaks writes to "out/ab". It works whether or not
// operations are being counted.
bool writesFail(int fd) {
    for (int i = 0; i < brokenCount && known(fd); ++i) {
        if (std::strncmp(openPaths[fd], brokenPaths[i], std::strlen(brokenPaths[i])) == 0) {
            return true;
        }
    }
    return false;
}

// Cuts a longer path to its first 511 bytes so that the terminator always fits.
void copyPath(char (&to)[pathSize], const char* from) {
    std::size_t length = std::strlen(from);
    length = length < pathSize - 1 ? length : pathSize - 1;
    std::memcpy(to, from, length);
    to[length] = '\0';
}

struct PendingAction {
    Operation kind;
    char pathEnd[pathSize];
    void (*action)();
};
PendingAction pendingAction = {Operation::open, {}, nullptr};

void runPendingAction(Operation kind, const char* path) {
    std::size_t length = std::strlen(path);
    std::size_t end = std::strlen(pendingAction.pathEnd);
    if (pendingAction.action != nullptr && pendingAction.kind == kind && length >= end &&
        std::strcmp(path + length - end, pendingAction.pathEnd) == 0) {
        void (*action)() = pendingAction.action;
        // Cleared before the call: file operations the action makes through the seam come back
        // here and would otherwise start it again.
        pendingAction.action = nullptr;
        action();
    }
}

// True when this operation is the one to fail.
bool strike(Operation kind, const char* path, bool forWriting, unsigned permissions = 0,
            const char* target = "") {
    // Comes before the counting test, so a waiting action runs even when nothing is counted, and
    // its effect is in place before the real call.
    runPendingAction(kind, path);
    if (!counting || (!countEveryKind && kind != countedKind) || (countWritingOnly && !forWriting)) {
        return false;
    }
    // Counting goes on after the log is full, so an operation beyond the 4096th can still be the
    // one to fail.
    ++operationCount;
    if (recordCount < maxRecords) {
        StoredRecord& record = records[recordCount++];
        record.kind = kind;
        record.forWriting = forWriting;
        record.permissions = permissions;
        copyPath(record.path, path);
        copyPath(record.target, target);
    }
    // Equality makes just one operation fail: with failAt 3, the first two counted calls pass, the
    // third fails and the fourth passes again.
    return operationCount == failingOperation;
}

bool strike(Operation kind, int fd) {
    // A descriptor without an entry is logged with an empty path and as not for writing, so
    // countWritingOperations passes it over.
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
        // Later calls give only the descriptor, so its path is kept here. Closing leaves the
        // entry; the next open that gets the same number overwrites it.
        copyPath(openPaths[fd], path);
        openForWriting[fd] = forWriting;
    }
    return fd;
}

// The path a folder handle and a name stand for, as the log shows it: a
// name in the current folder alone, a folder's path ending with "/" (the
// current folder itself is ".").
void joinAt(char (&to)[pathSize], int folder, const char* name, bool isFolder) {
    // A folder's stored path already ends with "/", so "data/" and "a.txt" join to "data/a.txt".
    // The current folder and unknown handles add nothing.
    const char* base = folder == currentFolderHandle ? "" : known(folder) ? openPaths[folder] : "";
    if (std::strcmp(base, ".") == 0 || name[0] == '/') {
        base = "";
    }
    if (std::strcmp(name, ".") == 0) {
        std::snprintf(to, sizeof to, "%s", base[0] == '\0' ? "." : base);
        return;
    }
    bool slash = isFolder && name[std::strlen(name) - 1] != '/';
    std::snprintf(to, sizeof to, "%s%s%s", base, name, slash ? "/" : "");
}

int fakeOpenAt(int folder, const char* name, int flags, unsigned mode) {
    char path[pathSize];
    joinAt(path, folder, name, (flags & O_DIRECTORY) != 0);
    bool forWriting = (flags & O_ACCMODE) != O_RDONLY;
    // The mode means something only when the open may create a file; otherwise 0 is logged.
    if (strike(Operation::open, path, forWriting, (flags & O_CREAT) != 0 ? mode : 0)) {
        errno = EIO;
        return -1;
    }
    int fd = realSystemCalls.openAt(folder, name, flags, mode);
    if (known(fd)) {
        copyPath(openPaths[fd], path);
        openForWriting[fd] = forWriting;
    }
    return fd;
}

int fakeRenameAt(int fromFolder, const char* from, int toFolder, const char* to, RenameMode mode) {
    char path[pathSize];
    joinAt(path, fromFolder, from, false);
    char target[pathSize];
    joinAt(target, toFolder, to, false);
    // Struck before the real call, so a rename made to fail leaves both names as they were. It
    // counts as writing although no descriptor is involved.
    if (strike(Operation::rename, path, true, 0, target)) {
        errno = EIO;
        return -1;
    }
    return realSystemCalls.renameAt(fromFolder, from, toFolder, to, mode);
}

int fakeUnlinkAt(int folder, const char* name) {
    char path[pathSize];
    joinAt(path, folder, name, false);
    if (strike(Operation::remove, path, true)) {
        errno = EIO;
        return -1;
    }
    return realSystemCalls.unlinkAt(folder, name);
}

// A second handle names the same file, but no write goes through it.
int fakeDuplicate(int fd) {
    int copy = realSystemCalls.duplicate(fd);
    if (known(copy)) {
        // The 8 extra bytes hold " (lock)" and its terminator, so a full-length path still formats
        // whole before it is cut to fit the table.
        char path[pathSize + 8];
        std::snprintf(path, sizeof path, "%s (lock)", known(fd) ? openPaths[fd] : "");
        std::memcpy(openPaths[copy], path, pathSize - 1);
        openPaths[copy][pathSize - 1] = '\0';
        openForWriting[copy] = false;
    }
    return copy;
}

constexpr int maxFixedRandom = 64;
unsigned long long fixedRandom[maxFixedRandom];
int fixedRandomCount = 0;
int fixedRandomNext = 0;

// Each 8 bytes drawn (one temporary's name) take the next fixed value, as
// long as there is one; the rest are the system's.
int fakeRandomBytes(void* buffer, size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t group = 0; group < size; group += 8) {
        size_t length = size - group < 8 ? size - group : 8;
        if (fixedRandomNext >= fixedRandomCount) {
            if (realSystemCalls.randomBytes(bytes + group, length) != 0) {
                return -1;
            }
            continue;
        }
        // A group shorter than 8 bytes still uses up a whole value.
        unsigned long long value = fixedRandom[fixedRandomNext++];
        for (size_t i = 0; i < length; ++i) {
            // Highest byte first: 0x0102030405060708 fills 8 bytes as 01 to 08, while a group of 3
            // gets the low bytes 06, 07, 08.
            bytes[group + i] = static_cast<unsigned char>(value >> (8 * (length - 1 - i)));
        }
    }
    return 0;
}

ssize_t fakeRead(int fd, void* buffer, size_t size) {
    if (strike(Operation::read, fd)) {
        errno = EIO;
        return -1;
    }
    return realSystemCalls.read(fd, buffer, size);
}

// A seek counts as a read: it moves where the next read starts.
int fakeSeek(int fd, long long offset) {
    if (strike(Operation::read, fd)) {
        errno = EIO;
        return -1;
    }
    return realSystemCalls.seek(fd, offset);
}

ssize_t fakeWrite(int fd, const void* bytes, size_t size) {
    if (fd == 1 && consoleBroken) {
        errno = EPIPE;
        return -1;
    }
    // Captured output never reaches strike, so what a run prints does not shift the numbers of its
    // file operations.
    if (fd == 1 || fd == 2) {
        (fd == 1 ? consoleBytes : errorBytes).append(static_cast<const char*>(bytes), size);
        return static_cast<ssize_t>(size);
    }
    // The order matters: strike runs first, so a write to a broken path is still counted and
    // logged.
    if (strike(Operation::write, fd) || writesFail(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return realSystemCalls.write(fd, bytes, size);
}

int fakeClose(int fd) {
    bool fail = strike(Operation::close, fd);
    // The descriptor is really closed even when failure is to be reported, so injected failures
    // leak none. errno is set afterwards because the real close may change it.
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

// The fake switch to another user, in fixed storage.
struct FakeUsers {
    bool entry;
    std::uint32_t entryUser;
    std::uint32_t entryGroup;
    int failingStep;
    int failingCode;
    bool idsGiven;
    ProcessIds givenIds;
    bool switched;
    std::uint32_t user;
    std::uint32_t group;
    int operationsBefore;
    char steps[pathSize];
    char ownedPathEnd[pathSize];
    std::uint32_t owner;
};
FakeUsers users = {};

// Logs the step; true when it is the one to fail.
bool switchStep(int step, const char* name, std::uint32_t id) {
    // Appends at the end of the log, within its fixed size. A step made to fail is logged too,
    // since the text is added before the failure is decided.
    std::size_t used = std::strlen(users.steps);
    if (step == 4) {
        std::snprintf(users.steps + used, sizeof users.steps - used, "%s\n", name);
    } else {
        std::snprintf(users.steps + used, sizeof users.steps - used, "%s %u\n", name, id);
    }
    if (users.failingStep == step) {
        errno = users.failingCode;
        return true;
    }
    return false;
}

int fakeTakeUserGroups(std::uint32_t user, std::uint32_t* group) {
    // An injected failure wins over a missing entry: its errno code is reported, not ENOENT.
    if (switchStep(1, "groups", user)) {
        return -1;
    }
    if (!users.entry || users.entryUser != user) {
        errno = ENOENT;
        return -1;
    }
    *group = users.entryGroup;
    return 0;
}

int fakeSetGroupIds(std::uint32_t group) {
    if (switchStep(2, "gid", group)) {
        return -1;
    }
    users.group = group;
    return 0;
}

int fakeSetUserIds(std::uint32_t user) {
    // Taken before the step can fail, so the count is recorded for a failed attempt as well.
    users.operationsBefore = operationCount;
    if (switchStep(3, "uid", user)) {
        return -1;
    }
    users.switched = true;
    users.user = user;
    return 0;
}

int fakeProcessIds(ProcessIds* ids) {
    if (switchStep(4, "ids", 0)) {
        return -1;
    }
    // Ids given by the test replace those from the earlier steps, so a switch that succeeded can
    // still report ids that do not match it.
    if (users.idsGiven) {
        *ids = users.givenIds;
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        ids->users[i] = users.user;
        ids->groups[i] = users.group;
    }
    return 0;
}

std::uint32_t fakeUserId() {
    // Until the fake switch succeeds, this is the user the test process really runs as.
    return users.switched ? users.user : realSystemCalls.userId();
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
    int result = realSystemCalls.fileStatus(fd, status);
    // An empty ownedPathEnd would match every path, so its length is tested to keep the real owner
    // when none was set.
    std::size_t end = std::strlen(users.ownedPathEnd);
    if (result == 0 && end > 0 && known(fd)) {
        std::size_t length = std::strlen(openPaths[fd]);
        if (length >= end && std::strcmp(openPaths[fd] + length - end, users.ownedPathEnd) == 0) {
            status->owner = users.owner;
        }
    }
    return result;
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
    // Lands in catchExit, whose setjmp must still be active: calling this outside a running
    // catchExit body has nowhere valid to return to.
    std::longjmp(exitJump, 1);
}

} // namespace

FakeSystem::FakeSystem() {
    systemCalls.open = fakeOpen;
    systemCalls.read = fakeRead;
    systemCalls.seek = fakeSeek;
    systemCalls.write = fakeWrite;
    systemCalls.close = fakeClose;
    systemCalls.sync = fakeSync;
    systemCalls.openAt = fakeOpenAt;
    systemCalls.duplicate = fakeDuplicate;
    systemCalls.randomBytes = fakeRandomBytes;
    fixedRandomCount = 0;
    fixedRandomNext = 0;
    pendingAction.action = nullptr;
    systemCalls.renameAt = fakeRenameAt;
    systemCalls.unlinkAt = fakeUnlinkAt;
    systemCalls.consoleKind = fakeConsoleKind;
    systemCalls.fileStatus = fakeFileStatus;
    systemCalls.clockSecond = fakeClockSecond;
    systemCalls.pause = fakePause;
    systemCalls.speakerOn = fakeSpeakerOn;
    systemCalls.speakerOff = fakeSpeakerOff;
    systemCalls.exitProcess = fakeExit;
    systemCalls.takeUserGroups = fakeTakeUserGroups;
    systemCalls.setGroupIds = fakeSetGroupIds;
    systemCalls.setUserIds = fakeSetUserIds;
    systemCalls.processIds = fakeProcessIds;
    systemCalls.userId = fakeUserId;
    resetFakeUsers();
    consoleBytes.clear();
    errorBytes.clear();
    tones = 0;
    counting = false;
    consoleBroken = false;
    brokenCount = 0;
}

FakeSystem::~FakeSystem() {
    // Restores the whole table, so entries a test replaced by itself are undone as well.
    systemCalls = realSystemCalls;
    brokenCount = 0;
}

int catchExit(void (*body)()) {
    // setjmp gives 0 when first called and 1 after fakeExit jumps back, so body runs once. The
    // status travels in exitStatus, outside this frame.
    if (setjmp(exitJump) == 0) {
        body();
        return -1;
    }
    return exitStatus;
}

void countOperations(int failAt, Operation only) {
    counting = true;
    countWritingOnly = false;
    countEveryKind = false;
    countedKind = only;
    failingOperation = failAt;
    operationCount = 0;
    recordCount = 0;
}

void countWritingOperations(int failAt, Operation only) {
    countOperations(failAt, only);
    // Must follow countOperations, which sets this flag to false.
    countWritingOnly = true;
}

void countAllOperations(int failAt) {
    counting = true;
    countWritingOnly = false;
    countEveryKind = true;
    failingOperation = failAt;
    operationCount = 0;
    recordCount = 0;
}

// Copies the fixed records into allocated strings only when asked, after the run. The log stays
// readable after stopCounting, until the next count starts.
std::vector<OperationRecord> operationLog() {
    std::vector<OperationRecord> log;
    for (int i = 0; i < recordCount; ++i) {
        log.push_back({records[i].kind, records[i].path, records[i].forWriting, records[i].permissions,
                       records[i].target});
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
    // Prefixes past the fourth are silently ignored.
    if (brokenCount < maxBrokenPaths) {
        copyPath(brokenPaths[brokenCount++], path.c_str());
    }
}

void stopFailingWrites() {
    brokenCount = 0;
}

// Holds one action at a time: a second call replaces one that has not run yet.
void beforeOperation(Operation kind, const std::string& pathEnd, void (*action)()) {
    pendingAction.kind = kind;
    copyPath(pendingAction.pathEnd, pathEnd.c_str());
    pendingAction.action = action;
}

void fixRandomValues(const std::vector<unsigned long long>& values) {
    fixedRandomCount = 0;
    fixedRandomNext = 0;
    for (unsigned long long value : values) {
        if (fixedRandomCount < maxFixedRandom) {
            fixedRandom[fixedRandomCount++] = value;
        }
    }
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

void resetFakeUsers() {
    users = {};
    // 0 would be a real count, meaning the ids were set before any counted operation, so "not set"
    // needs -1.
    users.operationsBefore = -1;
}

void fakeUserEntry(std::uint32_t user, std::uint32_t group) {
    users.entry = true;
    users.entryUser = user;
    users.entryGroup = group;
}

void failSwitchStep(int step, int code) {
    users.failingStep = step;
    users.failingCode = code;
}

void reportIdsAfterSwitch(const std::uint32_t (&userIds)[3], const std::uint32_t (&groupIds)[3]) {
    users.idsGiven = true;
    for (int i = 0; i < 3; ++i) {
        users.givenIds.users[i] = userIds[i];
        users.givenIds.groups[i] = groupIds[i];
    }
}

std::string takeSwitchSteps() {
    std::string steps = users.steps;
    // Ending the text at its first byte is enough, because switchStep finds the place to append
    // with strlen.
    users.steps[0] = '\0';
    return steps;
}

int operationsBeforeSwitch() {
    return users.operationsBefore;
}

void reportOwner(const std::string& pathEnd, std::uint32_t owner) {
    copyPath(users.ownedPathEnd, pathEnd.c_str());
    users.owner = owner;
}
