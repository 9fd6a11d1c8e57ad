// The run's temporary files: ".stelvix-<16 random hex digits>.tmp" beside
// each target, each locked by its run for as long as the run lives, the
// removal of those no run holds (a killed run's), and the folder calls of
// the commit. Every call works on an open folder handle.
#pragma once

#include "io/paths.hpp"
#include "support/text.hpp"

// Whether the name is one of the program's temporaries: exactly the
// pattern, nothing more around it.
bool isTemporaryName(const char* name);

// Removes from the folder the temporaries of the run's user that no run
// holds a lock on, so a run killed outright leaves nothing behind for
// long. Other users' are theirs; a file system without locks keeps them.
void removeStaleTemporaries(int folder);

// Creates a temporary in the folder under a new random name (mode 0600;
// a name that is there is passed over for another, many times), locked
// through lockHandle, a second handle on it that the caller keeps open
// until the file is renamed or removed. Returns the handle to write, or -1
// with errno.
int createTemporary(int folder, char (&name)[nameCapacity + 1], int& lockHandle);

// Syncs the folder, so the renames in it last; a folder that cannot be
// synced is named (by shownPath, one of its files) on standard error only
// for a real input/output error.
void syncFolder(int folder, const char* shownPath);

// In a sticky folder: 0 when the target is absent or the run's user's own,
// else foreignFileFailure, so a commit never stops half way on another
// user's file.
int foreignTargetFailure(int folder, const char* name);

// Says on standard error that the old file, which a swap left under the
// temporary's name, could not be removed after the commit: "cannot remove
// the old FILE, left as TEMPORARY" and the reason. It holds the old bytes
// beside the new file until a later run removes it.
void warnOldFileLeft(const Text& oldFile, const Text& leftAs, int code);
