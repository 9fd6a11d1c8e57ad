// One run at a time per player index: an exclusive lock on a file beside
// the index, named from it ("players.idx.lock"), which the operating system
// releases when the process ends, however it ends.
#pragma once

#include "support/text.hpp"

enum class LockState : unsigned char { held, unavailable, busy };

// How long a run waits for another run on the same index.
inline constexpr long long lockWaitMillis = 30 * 1000;

// Takes the lock of the index at indexPath, waiting up to lockWaitMillis
// while another run holds it (busy once the wait runs out). Where the
// file system has no locks or the lock file cannot be created (the index's
// folder missing or read-only), or the index is a device, the run goes on
// without one (unavailable).
LockState lockRunIndex(const Text& indexPath);
// The lock file's path, for messages.
const char* runLockPath();
void releaseRunLock();
