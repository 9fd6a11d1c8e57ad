// The run's temporary files: ".stelvix-<process>-<number>.tmp" beside each
// target, the removal of those a killed run left, and whether a target
// can be replaced by a rename.
#pragma once

#include "platform/paths.hpp"

// Removes, from the target's folder, the temporary files of processes that
// no longer exist, so a run killed outright leaves nothing behind for long.
// Only the run's user's own are removed: in a shared folder the others'
// belong to their runs.
void removeStaleTemporaries(const char* target);

// The temporary path with this number beside the target; false when it
// does not fit.
bool makeTemporaryPath(char (&path)[pathCapacity], const char* target, int number);

// 0 when a rename can replace the target: its folder writable, and in a
// folder with the sticky bit the target absent or the run's user's own
// (foreignFileFailure otherwise), so a commit never stops half way on
// another user's file. Else the failure code.
int replaceFailure(const char* target);
