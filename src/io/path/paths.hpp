// File names as the operating system takes them: NUL-terminated, joined,
// split into folder and name, and followed through symbolic links.
#pragma once

#include "os/path_rules.hpp"
#include "os/system.hpp"
#include "support/text.hpp"

#include <cerrno>
#include <cstddef>

// Failure codes of the program's own, beside the errno values: a link or a
// file that another user may have planted in a shared folder, a lock file
// that is not a plain file, a path that another user's part leads astray,
// a folder every user may write without the sticky bit, a file that
// changed between its look and its opening, a text file saved as UTF-16,
// which no reader of the program can read, a site file that is one of
// the run's other files, and a file of another user than the run's or
// root where only one of theirs may be (the undo record).
inline constexpr int foreignLinkFailure = 1001;
inline constexpr int foreignFileFailure = 1002;
inline constexpr int notRegularFailure = 1003;
inline constexpr int unsafePathFailure = 1004;
inline constexpr int openFolderFailure = 1005;

// Whether the code means the folder, not the file, refused the run.
inline bool isFolderRefusal(int code) {
    return code == EACCES || code == EPERM || code == EROFS || code == openFolderFailure;
}
inline constexpr int changedFileFailure = 1006;
inline constexpr int utf16TextFailure = 1007;
inline constexpr int sameRunFileFailure = 1008;
inline constexpr int foreignOwnerFailure = 1009;

// Copies a text into a NUL-terminated path; false with errno EINVAL when it
// holds a NUL byte, which no file name can contain, and ENAMETOOLONG when
// the text was marked as cut (below).
bool toPath(const Text& text, char (&path)[pathCapacity]);

// Marks the text (the object itself, as a configuration field or an
// option's path) as a path that was longer than a text holds: it names no
// file, so that the run never writes to another file than the one named.
void markOverlongPath(const Text& path);
void startOverlongPaths();

// Copies from (its first fromLength bytes) into to with suffix appended;
// false when it does not fit. from may be to itself.
bool joinPath(char (&to)[pathCapacity], const char* from, std::size_t fromLength, const char* suffix);

// Appends count bytes to the path; false when they do not fit.
bool appendPath(char (&to)[pathCapacity], const char* bytes, std::size_t count);

// A handle on the folder name in the folder at (or currentFolderHandle)
// for the calls on a folder and a name: one that reads its entries where
// the run may, else one that only leads to them (a folder the run may
// enter but not read). -1 with errno when there is none.
int openFolderHandle(int at, const char* name, int flags);

// Length of the folder part of a path including its last separator, 0 for
// none.
std::size_t folderLength(const char* path);

// The folder part of a path, "." for a bare name.
void folderOf(const char* path, char (&folder)[pathCapacity]);

// The folder part of a path as an absolute path without its last separator
// ("/srv/game" for "players.idx" run in /srv/game), for messages; the
// folder part itself when the current folder cannot be asked.
void absoluteFolderOf(const char* path, char (&folder)[pathCapacity]);

// A folder that every user may write and whose sticky bit keeps each
// user's entries their own, as /tmp is.
bool isSharedFolder(const FileStatus& folder);
