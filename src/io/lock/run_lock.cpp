// One run at a time per player index and per history.
#include "io/lock/run_lock.hpp"

#include "io/file/error_line.hpp"
#include "io/path/paths.hpp"
#include "io/path/safe_path.hpp"
#include "os/system.hpp"

#include <cerrno>
#include <cstring>

namespace {

constexpr char lockSuffix[] = ".lock";

// The locks in force, for the end of the process, which can reach nothing
// else.
RunLocks* inForce = nullptr;

// Whether another lock of the run holds this file already.
bool heldAlready(const RunLocks& locks, const RunLock& lock) {
    for (const RunLock& other : locks.locks) {
        if (&other != &lock && other.handle >= 0 && other.device == lock.device &&
            other.inode == lock.inode) {
            return true;
        }
    }
    return false;
}

RunLock& lockOf(RunLocks& locks, LockedFile which) {
    return locks.locks[static_cast<int>(which)];
}

const RunLock& lockOf(const RunLocks& locks, LockedFile which) {
    return locks.locks[static_cast<int>(which)];
}

// The lock file sits beside the file the path names, links followed, so
// every path to one file shares one lock; its folder is opened by the walk
// and the lock made there. A name too long for the suffix is cut first;
// two such files may then share a lock, which only makes them take turns.
// False where no lock can be had (no folder, a device).
bool findLockFolder(const Text& path, RunLock& lock, WalkedPath& walked) {
    walked.folder = -1;
    if (!toPath(path, lock.path) || walkPath(lock.path, walked) != 0 ||
        (walked.exists && walked.status.kind != FileKind::regular)) {
        closeWalkedPath(walked);
        return false; // no lock file in a device's folder
    }
    std::size_t name = std::strlen(walked.name);
    std::size_t room = static_cast<std::size_t>(nameCapacity) - (sizeof lockSuffix - 1);
    std::size_t keep = name < room ? name : room;
    std::size_t folder = std::strlen(lock.path) - name;
    walked.name[keep] = '\0';
    std::memcpy(lock.name, walked.name, keep);
    std::memcpy(lock.name + keep, lockSuffix, sizeof lockSuffix);
    if (name == 0 || !joinPath(lock.path, lock.path, folder + keep, lockSuffix)) {
        closeWalkedPath(walked);
        return false;
    }
    return true;
}

// Why a lock file, as found, may not be used; 0 when it may.
int untrustedLockFile(const FileStatus& status, const FileStatus& folder) {
    if (status.kind != FileKind::regular) {
        return notRegularFailure;
    }
    if (status.owner != systemCalls.userId() && isSharedFolder(folder)) {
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

// Lets the lock go, and the folder kept for it.
void releaseWhole(RunLock& lock) {
    release(lock);
    if (lock.folder >= 0) {
        systemCalls.close(lock.folder);
    }
    lock.folder = -1;
}

// Opens the lock file in its folder, or creates it (0600: whoever can open
// it can hold it); refused when what the name opens is no lock file of the
// run's. One of the run's own that others can read is narrowed. Unless
// create is set, a lock file that is not there stays so (absent).
LockState openLockFile(const RunLocks& locks, RunLock& lock, const WalkedPath& walked, bool create) {
    if (openToAll(walked.folderStatus)) {
        lock.failure = openFolderFailure;
        return LockState::refused;
    }
    // Never through a link, and never waiting (a FIFO); what it opened is
    // then checked, so a planted file is refused before it is used.
    FileStatus status;
    int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0);
    lock.handle = systemCalls.openAt(walked.folder, lock.name, flags, 0600);
    if (lock.handle < 0) {
        if (errno == ENOENT && !create) {
            lock.absent = true;
            return LockState::absent;
        }
        if (errno == ELOOP) {
            lock.failure = notRegularFailure; // a link is there
            return LockState::refused;
        }
        // A file that is there but cannot be opened is judged as it is;
        // where none can be created, the run goes on without a lock.
        if (systemCalls.statusAt(walked.folder, lock.name, &status) == 0) {
            lock.failure = untrustedLockFile(status, walked.folderStatus);
            return lock.failure != 0 ? LockState::refused : LockState::unavailable;
        }
        return LockState::unavailable;
    }
    if (systemCalls.fileStatus(lock.handle, &status) != 0) {
        release(lock);
        return LockState::unavailable;
    }
    if ((lock.failure = untrustedLockFile(status, walked.folderStatus)) != 0) {
        release(lock);
        return LockState::refused;
    }
    constexpr unsigned ownerOnly = 0600;
    if (status.owner == systemCalls.userId() && (status.permissions & 07777 & ~ownerOnly) != 0) {
        (void)systemCalls.changeMode(lock.handle, ownerOnly);
    }
    lock.device = status.device;
    lock.inode = status.inode;
    // Two files of one run behind one lock file (a history named like the
    // index): the run holds it once; the same-file rule then stops it.
    if (heldAlready(locks, lock)) {
        release(lock);
        lock.shared = true;
    }
    return LockState::held;
}

// Whether the lock file the run holds is still the one at its name: one
// removed meanwhile (and perhaps made anew by another run) locks nothing.
bool stillAtItsName(const RunLock& lock, int folder) {
    FileStatus status;
    return systemCalls.statusAt(folder, lock.name, &status) == 0 && status.device == lock.device &&
           status.inode == lock.inode;
}

// Says once, on standard error, that the run waits, so a run that seems to
// hang tells why.
void announceWait(const Text& path) {
    Text line = textOf("waiting up to ");
    appendNumber(line, lockWaitSeconds, 0);
    appendLiteral(line, " s for another run on ");
    appendText(line, shortenedInMiddle(path, maxText - 16 - line.length));
    writeErrorLine(line.bytes, line.length);
}

// Takes the lock on the open lock file, waiting while another run holds
// it; busy once the wait runs out.
LockState waitForLock(RunLock& lock, const Text& path, bool& announced) {
    long long start = systemCalls.monotonicMillis();
    for (;;) {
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
            announced = true;
        }
        systemCalls.pause();
    }
}

} // namespace

void startRunLocks(RunLocks& locks) {
    if (inForce != nullptr && inForce != &locks) {
        releaseRunLocks();
    }
    for (RunLock& lock : locks.locks) {
        lock.handle = -1;
        lock.folder = -1;
        lock.failure = 0;
        lock.shared = false;
        lock.absent = false;
        lock.replaced = false;
        lock.path[0] = '\0';
        lock.name[0] = '\0';
    }
    inForce = &locks;
}

LockState lockBeside(RunLocks& locks, LockedFile which, const Text& path, bool create) {
    RunLock& lock = lockOf(locks, which);
    releaseWhole(lock);
    lock.failure = 0;
    lock.shared = false;
    lock.absent = false;
    WalkedPath walked;
    if (!findLockFolder(path, lock, walked)) {
        lock.path[0] = '\0';
        return LockState::unavailable;
    }
    lock.folderDevice = walked.folderStatus.device;
    lock.folderInode = walked.folderStatus.inode;
    LockState state = LockState::unavailable;
    bool announced = false;
    for (int attempt = 0; attempt < lockTries; ++attempt) {
        lock.replaced = false;
        state = openLockFile(locks, lock, walked, create);
        // Refused, unavailable, or held already for another file: no wait.
        if (state != LockState::held || lock.shared) {
            break;
        }
        state = waitForLock(lock, path, announced);
        if (state != LockState::held || stillAtItsName(lock, walked.folder)) {
            break;
        }
        // Taken on a file removed meanwhile: another run may hold the one
        // at the name now. Tried again, and busy once the tries run out.
        release(lock);
        lock.replaced = true;
        state = LockState::busy;
    }
    if (state == LockState::held && lock.handle >= 0) {
        lock.folder = walked.folder;
        walked.folder = -1;
    }
    closeWalkedPath(walked);
    if (state == LockState::unavailable) {
        lock.path[0] = '\0';
    }
    return state;
}

const char* lockPath(const RunLocks& locks, LockedFile which) {
    return lockOf(locks, which).path;
}

FileIdentity lockIdentity(const RunLocks& locks, LockedFile which) {
    const RunLock& lock = lockOf(locks, which);
    FileIdentity identity{};
    // A lock file is a regular file, or the run would have refused it.
    identity.comparable = lock.path[0] != '\0';
    identity.exists = !lock.absent;
    identity.device = lock.device;
    identity.inode = lock.inode;
    identity.folderDevice = lock.folderDevice;
    identity.folderInode = lock.folderInode;
    std::memcpy(identity.name, lock.name, sizeof identity.name);
    return identity;
}

bool lockHeld(const RunLocks& locks, LockedFile which) {
    const RunLock& lock = lockOf(locks, which);
    return lock.path[0] != '\0' && !lock.absent;
}

int lockFailure(const RunLocks& locks, LockedFile which) {
    return lockOf(locks, which).failure;
}

bool lockKeptReplaced(const RunLocks& locks, LockedFile which) {
    return lockOf(locks, which).replaced;
}

const char* lostRunLock() {
    if (inForce == nullptr) {
        return nullptr;
    }
    for (const RunLock& lock : inForce->locks) {
        // A lock shared with another file of the run is that one's to check.
        if (lock.handle >= 0 && !stillAtItsName(lock, lock.folder)) {
            return lock.path;
        }
    }
    return nullptr;
}

void releaseRunLocks() {
    if (inForce == nullptr) {
        return;
    }
    for (RunLock& lock : inForce->locks) {
        releaseWhole(lock);
    }
}
