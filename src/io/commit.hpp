// The commit of the staged files: the checks before it, the renames that
// swap each new file with its old one, tier by tier, the undoing of a
// failed commit in reverse, and the removal of the old files after.
#pragma once

#include "io/transaction.hpp"

// Whether the code means the folder, not the file, refused the run.
bool isFolderRefusal(int code);

// The first file whose rename cannot be made (its folder not writable,
// another user's target in a sticky folder), or -1, its failure pending;
// each folder is asked once.
int firstUnreplaceable(Transaction& transaction);

// Renames every file into place, tier by tier, then syncs their folders.
// Returns -1, or the file whose rename failed, its failure pending, after
// every rename made before it was undone (where the system swaps files;
// elsewhere the files renamed before it stay new).
int renameIntoPlace(Transaction& transaction);

// After the commit: removes the old files the swaps left under the
// temporaries' names, naming on standard error each of the run's own that
// cannot be removed, and of a site's the first, with how many more.
void removeOldFiles(Transaction& transaction);
