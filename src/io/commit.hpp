// The commit of the staged files: each renamed over its target in one
// pass, undone in reverse when one fails.
#pragma once

#include "io/staged_file.hpp"
#include "io/staged_site.hpp"

// Whether the code means the folder, not the file, refused the run.
bool isFolderRefusal(int code);

// The first file before number in the same folder, or -1.
int earlierInFolder(const StagedFile* files, int number);

// The first file whose rename cannot be made (its folder not writable,
// another user's target in a sticky folder), or -1; each folder is asked
// once.
int firstUnreplaceable(StagedFile* files, int count);

// Renames every file into place, the ordinary files first, then the
// site's, and the durable ones last, then syncs their folders. Returns -1, or the file whose rename
// failed, after every rename made before it was undone (where the system
// swaps files; elsewhere the files renamed before it stay new).
int renameIntoPlace(StagedFile* files, int count, StagedSite& site);
