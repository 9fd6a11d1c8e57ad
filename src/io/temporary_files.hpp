// The run's temporary files: ".stelvix-<process>-<number>.tmp" beside each
// target, the removal of those a killed run left, and whether a target
// can be replaced by a rename.
#pragma once

#include "io/paths.hpp"

// Removes, from the target's folder, the temporary files of processes that
// no longer exist, so a run killed outright leaves nothing behind for long.
// Only the run's user's own are removed: in a shared folder the others'
// belong to their runs.
void removeStaleTemporaries(const char* target);

// The temporary path with this number beside the target; false when it
// does not fit.
bool makeTemporaryPath(char (&path)[pathCapacity], const char* target, int number);

// Syncs the folder of the path, so the renames in it last; a folder that
// cannot be synced is named on standard error only for a real input/output
// error.
void syncFolderOf(const char* path);

// Whether renames can replace files in the target's folder: 0 when the
// folder is writable, else the failure code; sticky tells whether the
// folder has the sticky bit, where only the run's user's own files may be
// replaced.
int folderReplaceFailure(const char* target, bool& sticky);
// In a sticky folder: 0 when the target is absent or the run's user's own,
// else foreignFileFailure, so a commit never stops half way on another
// user's file.
int foreignTargetFailure(const char* target);
