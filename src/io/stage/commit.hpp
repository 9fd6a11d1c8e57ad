// The commit of the staged files (commitStagedFiles and checkStagedFiles
// of transaction.hpp): the checks before it, the renames that swap each new
// file with its old one, tier by tier, the undoing of a failed commit in
// reverse, and the removal of the old files after.
#pragma once

// Whether the code means the folder, not the file, refused the run.
bool isFolderRefusal(int code);
