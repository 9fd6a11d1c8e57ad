// One file of the run's transaction, and the commit that puts the run's
// files in place (for transaction.cpp, which keeps the table of them).
#pragma once

#include "io/text_file.hpp"
#include "os/path_rules.hpp"
#include "os/system.hpp"
#include "support/text.hpp"

#include <csignal>

struct StagedFile {
    TextFile file;
    bool inPlace;
    bool durable;
    bool finished;
    // The target was there when the file was begun: the commit swaps it.
    bool existed;
    // Set before the temporary is created and cleared once it is renamed
    // or removed, so a signal handler knows what to remove.
    volatile std::sig_atomic_t temporaryLive;
    // The failure was the folder's: no entry could be made or replaced in it.
    bool folderRefused;
    // How the commit put it in place, so a failed commit can undo it.
    bool renamed;
    RenameMode renameMode;
    // The target's folder, open from the walk to the end of the run, and the
    // second handle that holds the temporary's lock.
    int folder;
    FileStatus folderStatus;
    int lockHandle;
    Text configuredPath;
    // The target as resolved (links followed), its name and the temporary's.
    char targetPath[pathCapacity];
    char targetName[nameCapacity + 1];
    char temporaryName[nameCapacity + 1];
};

// Whether the code means the folder, not the file, refused the run.
bool isFolderRefusal(int code);

// The first file before number in the same folder, or -1.
int earlierInFolder(const StagedFile* files, int number);

// The first file whose rename cannot be made (its folder not writable,
// another user's target in a sticky folder), or -1; each folder is asked
// once.
int firstUnreplaceable(StagedFile* files, int count);

// Renames every file into place, the ordinary files first and the durable
// ones last, then syncs their folders. Returns -1, or the file whose rename
// failed, after every rename made before it was undone (where the system
// swaps files; elsewhere the files renamed before it stay new).
int renameIntoPlace(StagedFile* files, int count);
