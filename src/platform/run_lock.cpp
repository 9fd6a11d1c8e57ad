// One run at a time per player index.
#include "platform/run_lock.hpp"

#include "platform/paths.hpp"
#include "platform/system.hpp"

#include <cerrno>
#include <cstring>

namespace {

constexpr char lockSuffix[] = ".lock";

int lockHandle = -1;
char lockPath[pathCapacity];

// The lock file sits beside the file the index names, links followed, so
// every path to one index shares one lock. A name too long for the suffix
// is cut first; two such indexes may then share a lock, which only makes
// them take turns.
bool makeLockPath(const Text& indexPath) {
    if (!toPath(indexPath, lockPath)) {
        return false;
    }
    FileStatus status;
    bool exists = resolveTarget(lockPath, status);
    if ((!exists && errno != ENOENT) || (exists && status.kind != FileKind::regular)) {
        return false; // no lock file in a device's folder
    }
    std::size_t folder = folderLength(lockPath);
    std::size_t name = std::strlen(lockPath) - folder;
    std::size_t room = static_cast<std::size_t>(nameCapacity) - (sizeof lockSuffix - 1);
    std::size_t keep = folder + (name < room ? name : room);
    return name > 0 && joinPath(lockPath, lockPath, keep, lockSuffix);
}

} // namespace

LockState lockRunIndex(const Text& indexPath) {
    releaseRunLock();
    if (!makeLockPath(indexPath)) {
        return LockState::unavailable;
    }
    lockHandle = systemCalls.open(lockPath, O_RDWR | O_CREAT, 0666);
    if (lockHandle < 0) {
        return LockState::unavailable;
    }
    long long start = systemCalls.monotonicMillis();
    for (;;) {
        if (systemCalls.lockFile(lockHandle) == 0) {
            return LockState::held;
        }
        if (errno != EWOULDBLOCK) {
            releaseRunLock(); // ENOLCK, EOPNOTSUPP: no locks here
            return LockState::unavailable;
        }
        if (systemCalls.monotonicMillis() - start >= lockWaitMillis) {
            releaseRunLock();
            return LockState::busy;
        }
        systemCalls.pause();
    }
}

const char* runLockPath() {
    return lockPath;
}

void releaseRunLock() {
    if (lockHandle >= 0) {
        systemCalls.close(lockHandle);
        lockHandle = -1;
    }
}
