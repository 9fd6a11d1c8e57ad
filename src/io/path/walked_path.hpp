// A path's folder, opened, and its last part's name and status; the one
// opening of a walked file, checked against what the walk saw.
#pragma once

#include "io/path/paths.hpp"
#include "os/path_rules.hpp"
#include "os/system.hpp"

// The folder that holds a path's last part, open, with that part's name
// and status.
struct WalkedPath {
    // Open with O_DIRECTORY, or currentFolderHandle; -1 when the walk failed.
    int folder;
    FileStatus folderStatus;
    char name[nameCapacity + 1];
    // Whether the last part is there; status is then its own (a link at
    // the end is followed, so it is never a link).
    bool exists;
    FileStatus status;
};

// The same where the system follows its own links and keeps no owners
// (Windows): only the folder part is opened, as it is, and the name looked
// up in it; the path stays as it is.
int walkFolderAndName(char (&path)[pathCapacity], WalkedPath& walked);
// Opens the walked path's last part with flags, never through a link and
// never waiting, and only when it is still the file the walk saw (else
// changedFileFailure); a device or FIFO is then made blocking. Returns 0
// with the handle in fd, or the failure.
int openWalked(const WalkedPath& walked, int flags, int& fd);
// The same, with the opened file's status, from its handle.
int openWalked(const WalkedPath& walked, int flags, int& fd, FileStatus& opened);
// Closes the folder handle the walk left open.
void closeWalkedPath(WalkedPath& walked);
// The part of the path where the last walk was refused, for the message,
// as the walk notes it (head and tail joined).
const char* refusedPart();
void noteRefusedPart(const char* head, const char* tail);
