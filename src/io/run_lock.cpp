// One run at a time per player index and per history.
#include "io/run_lock.hpp"

#include "io/abort_run.hpp"
#include "io/paths.hpp"
#include "io/program.hpp"
#include "os/system.hpp"

#include <cerrno>
#include <cstring>

namespace {

constexpr char lockSuffix[] = ".lock";

struct RunLock {
    int handle;
    int failure;
    // Set when the lock file is one the run holds already, for another file.
    bool shared;
    std::uint64_t device;
    std::uint64_t inode;
    char path[pathCapacity];
};

RunLock locks[lockedFileKinds] = {{-1, 0, false, 0, 0, {}}, {-1, 0, false, 0, 0, {}}};

// Whether another lock of the run holds this file already.
bool heldAlready(const RunLock& lock) {
    for (const RunLock& other : locks) {
        if (&other != &lock && other.handle >= 0 && other.device == lock.device &&
            other.inode == lock.inode) {
            return true;
        }
    }
    return false;
}

RunLock& lockOf(LockedFile which) {
    return locks[static_cast<int>(which)];
}

// The lock file sits beside the file the path names, links followed, so
// every path to one file shares one lock. A name too long for the suffix
// is cut first; two such files may then share a lock, which only makes
// them take turns.
bool makeLockPath(const Text& path, char (&lock)[pathCapacity]) {
    if (!toPath(path, lock)) {
        return false;
    }
    FileStatus status;
    bool exists = resolveTarget(lock, status);
    if ((!exists && errno != ENOENT) || (exists && status.kind != FileKind::regular)) {
        return false; // no lock file in a device's folder
    }
    std::size_t folder = folderLength(lock);
    std::size_t name = std::strlen(lock) - folder;
    std::size_t room = static_cast<std::size_t>(nameCapacity) - (sizeof lockSuffix - 1);
    std::size_t keep = folder + (name < room ? name : room);
    return name > 0 && joinPath(lock, lock, keep, lockSuffix);
}

// Why a lock file, as found, may not be used; 0 when it may.
int untrustedLockFile(const char* path, const FileStatus& status) {
    if (status.kind != FileKind::regular) {
        return notRegularFailure;
    }
    FileStatus folder;
    if (status.owner != systemCalls.userId() && inSharedFolder(path, folder)) {
        return foreignFileFailure;
    }
    return 0;
}

void release(RunLock& lock) {
    if (lock.handle >= 0) {
        systemCalls.close(lock.handle);
        lock.handle = -1;
    }
}

// Opens the lock file, or creates it (0644 at most); refused when what the
// name opens is no lock file of the run's.
LockState openLockFile(RunLock& lock) {
    // Never through a link, and never waiting (a FIFO); what it opened is
    // then checked, so a planted file is refused before it is used.
    FileStatus status;
    lock.handle = systemCalls.open(lock.path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (lock.handle < 0) {
        if (errno == ELOOP) {
            lock.failure = notRegularFailure; // a link is there
            return LockState::refused;
        }
        // A file that is there but cannot be opened is judged as it is;
        // where none can be created, the run goes on without a lock.
        if (systemCalls.linkStatus(lock.path, &status) == 0) {
            lock.failure = untrustedLockFile(lock.path, status);
            return lock.failure != 0 ? LockState::refused : LockState::unavailable;
        }
        return LockState::unavailable;
    }
    if (systemCalls.fileStatus(lock.handle, &status) != 0) {
        release(lock);
        return LockState::unavailable;
    }
    if ((lock.failure = untrustedLockFile(lock.path, status)) != 0) {
        release(lock);
        return LockState::refused;
    }
    lock.device = status.device;
    lock.inode = status.inode;
    // Two files of one run behind one lock file (a history named like the
    // index): the run holds it once; the same-file rule then stops it.
    if (heldAlready(lock)) {
        release(lock);
        lock.shared = true;
    }
    return LockState::held;
}

// Says once, on standard error, that the run waits, so a run that seems to
// hang tells why.
void announceWait(const Text& path) {
    Text line = textOf("waiting up to ");
    appendNumber(line, static_cast<int>(lockWaitMillis / 1000), 0);
    appendLiteral(line, " s for another run on ");
    appendText(line, shortenedInMiddle(path, maxText - 16 - line.length));
    writeErrorLine(line.bytes, line.length);
}

} // namespace

LockState lockBeside(LockedFile which, const Text& path) {
    RunLock& lock = lockOf(which);
    release(lock);
    lock.failure = 0;
    if (!makeLockPath(path, lock.path)) {
        lock.path[0] = '\0';
        return LockState::unavailable;
    }
    lock.shared = false;
    LockState opened = openLockFile(lock);
    // Refused, unavailable, or held already for another file: no wait.
    if (opened != LockState::held || lock.shared) {
        if (opened == LockState::unavailable) {
            lock.path[0] = '\0';
        }
        return opened;
    }
    long long start = systemCalls.monotonicMillis();
    for (bool announced = false;; announced = true) {
        if (systemCalls.lockFile(lock.handle) == 0) {
            return LockState::held;
        }
        if (errno != EWOULDBLOCK) {
            release(lock); // ENOLCK, EOPNOTSUPP: no locks here
            lock.path[0] = '\0';
            return LockState::unavailable;
        }
        if (systemCalls.monotonicMillis() - start >= lockWaitMillis) {
            release(lock);
            return LockState::busy;
        }
        if (!announced) {
            announceWait(path);
        }
        systemCalls.pause();
    }
}

const char* lockPath(LockedFile which) {
    return lockOf(which).path;
}

int lockFailure(LockedFile which) {
    return lockOf(which).failure;
}

void releaseRunLocks() {
    for (RunLock& lock : locks) {
        release(lock);
    }
}
