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
// with the handle in fd, or the failure. A file that a walk opened to read
// (keepReadHandle) is not opened again for reading: its handle serves.
int openWalked(const WalkedPath& walked, int flags, int& fd);
// The same, with the opened file's status, from its handle.
int openWalked(const WalkedPath& walked, int flags, int& fd, FileStatus& opened);
// The status of the current folder, where every relative walk starts:
// looked up once until forgotten (0), or -1 with errno. A run forgets it
// at its start and at its commit, with its kept walks.
int currentFolderStatus(FileStatus& status);
void forgetCurrentFolder();
// A walk of a file to read opens it and learns its status from its handle,
// which is then kept for the reading that follows (at most a few, one a
// file); the run closes what is left at its start and its commit. An
// opening that failed (fd -1) is kept as its failure code: the reading
// fails as that opening did, so the file is opened once either way.
void keepReadHandle(int fd, int code, const FileStatus& status);
void closeReadHandles();
// Closes the folder handle the walk left open.
void closeWalkedPath(WalkedPath& walked);
// The part of the path where the last walk was refused, for the message,
// as the walk notes it (head and tail joined).
const char* refusedPart();
void noteRefusedPart(const char* head, const char* tail);
