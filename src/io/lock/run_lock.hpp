// One run at a time per player index, per history and per site: an
// exclusive lock on a file beside each ("players.idx.lock",
// "history.csv.lock", "site/.stelvix-site.lock"), which the
// operating system releases when the process ends, however it ends.
#pragma once

#include "io/path/file_identity.hpp"
#include "os/path_rules.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstdint>

// absent: the lock file is not there and the run was asked not to make it
// (a check); the run goes on without a lock, its path kept for the
// same-file rule.
enum class LockState : unsigned char { held, unavailable, busy, refused, absent };

// The files a run locks, taken in this order.
enum class LockedFile : std::uint8_t { index, history, site };
inline constexpr int lockedFileKinds = 3;

// How long a run waits for another run on the same file.
inline constexpr long long lockWaitMillis = lockWaitSeconds * 1000LL;

// One lock file of the run: its handle (-1 while none is held), why it
// was refused, and what it is.
struct RunLock {
    int handle;
    // The folder the lock file is in, open while the lock is held, so the
    // commit can ask whether the file at its name is still the one held.
    int folder;
    int failure;
    // Set when the lock file is one the run holds already, for another file.
    bool shared;
    // Set when the lock file was not there and was not made.
    bool absent;
    // Set when the wait gave up because the lock file was removed and made
    // anew every time the run took it.
    bool replaced;
    // The lock file, from its descriptor, and the folder it is in, from the
    // walk that found it (for a lock file not there).
    std::uint64_t device;
    std::uint64_t inode;
    std::uint64_t folderDevice;
    std::uint64_t folderInode;
    char path[pathCapacity];
    char name[nameCapacity + 1];
};

struct RunLocks {
    RunLock locks[lockedFileKinds];
};

// Starts the run's locks: none held (a handle of -1). They stay in force for the end of
// the process, which releases them (releaseRunLocks).
void startRunLocks(RunLocks& locks);

// Takes the lock beside the file at path, waiting up to lockWaitMillis
// while another run holds it (busy once the wait runs out, or once the
// lock file taken was removed meanwhile, each of lockTries times). Where the
// file system has no locks or the lock file cannot be created (the file's
// folder missing or read-only), or the file is a device, the run goes on
// without one (unavailable). A lock file that is there already is never
// followed as a link and must be a regular file; in a shared folder it
// must also be the run's user's own. Otherwise the lock is refused at once
// and lockFailure tells why. Unless create is set, a lock file that is not
// there is not made: the run goes on without a lock (absent).
LockState lockBeside(RunLocks& locks, LockedFile which, const Text& path, bool create);
// The lock file's path, for messages and the same-file rule; empty when
// the run has none for that file. An absent lock file keeps the path it
// would have.
const char* lockPath(const RunLocks& locks, LockedFile which);
// The lock file's identity for the same-file rule, as the run found it:
// the file it holds (its descriptor's), or, for one not there, its folder
// and name; not comparable when the run has none for that file.
FileIdentity lockIdentity(const RunLocks& locks, LockedFile which);
// Whether the run holds that lock (or another of its locks holds its file).
bool lockHeld(const RunLocks& locks, LockedFile which);
// Why the last lockBeside of that file was refused (a failure code).
int lockFailure(const RunLocks& locks, LockedFile which);
// Whether the last lockBeside of that file was busy because its lock file
// kept being removed and made anew, not because another run held it long.
bool lockKeptReplaced(const RunLocks& locks, LockedFile which);
// The path of the first lock of the run in force whose file is no longer
// the one at its name (removed, and perhaps made anew by another run,
// which may then write the same files), or nullptr when every lock held
// is in place. The commit asks it right before its renames.
const char* lostRunLock();

void releaseRunLocks();
