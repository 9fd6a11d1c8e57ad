// File names as the operating system takes them: NUL-terminated, joined,
// split into folder and name, and followed through symbolic links.
#pragma once

#include "os/path_rules.hpp"
#include "os/system.hpp"
#include "support/text.hpp"

#include <cstddef>

// Failure codes of the program's own, beside the errno values: a link or a
// file that another user may have planted in a shared folder, and a lock
// file that is not a plain file.
inline constexpr int foreignLinkFailure = 1001;
inline constexpr int foreignFileFailure = 1002;
inline constexpr int notRegularFailure = 1003;

// Copies a text into a NUL-terminated path; false when it holds a NUL byte,
// which no file name can contain.
bool toPath(const Text& text, char (&path)[pathCapacity]);

// Copies from (its first fromLength bytes) into to with suffix appended;
// false when it does not fit. from may be to itself.
bool joinPath(char (&to)[pathCapacity], const char* from, std::size_t fromLength, const char* suffix);

// Length of the folder part of a path including its last separator, 0 for
// none.
std::size_t folderLength(const char* path);

// The folder part of a path, "." for a bare name.
void folderOf(const char* path, char (&folder)[pathCapacity]);

// The folder part of a path as an absolute path without its last separator
// ("/srv/game" for "players.idx" run in /srv/game), for messages; the
// folder part itself when the current folder cannot be asked.
void absoluteFolderOf(const char* path, char (&folder)[pathCapacity]);

// 0 when something that is not a folder is at the path (links followed),
// else EISDIR for a folder or the error of the look.
int fileAtPathFailure(const char* path);

// A folder that every user may write and whose sticky bit keeps each
// user's entries their own, as /tmp is.
bool isSharedFolder(const FileStatus& folder);
// Whether the path's own entry lies in a shared folder (false when the
// folder cannot be asked), with the folder's status.
bool inSharedFolder(const char* path, FileStatus& folder);

// Follows symbolic links from the target path to the file they name.
// Returns the status of that file, or false with errno when it does not
// exist (ENOENT: target then names where it will be created) or cannot be
// resolved. A link in a shared folder is followed only when it belongs to
// the run's user or to the folder's owner, as Linux's protected_symlinks
// has it; another's fails with foreignLinkFailure.
bool resolveTarget(char (&target)[pathCapacity], FileStatus& status);
