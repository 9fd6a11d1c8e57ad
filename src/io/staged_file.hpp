// One file of the run's transaction, and the commit that puts the run's
// files in place (for transaction.cpp, which keeps the table of them).
#pragma once

#include "io/text_file.hpp"
#include "os/path_rules.hpp"
#include "os/system.hpp"
#include "support/text.hpp"

#include <csignal>

struct StagedFile {
    // Its buffer, which the transaction keeps apart.
    TextFile* file;
    bool inPlace;
    bool durable;
    bool finished;
    // The target was there when the file was begun: the commit swaps it.
    bool existed;
    // The permission bits the temporary was given.
    unsigned bits;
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
