// File names as the operating system takes them: NUL-terminated, joined,
// split into folder and name, and followed through symbolic links.
#pragma once

#include "support/text.hpp"

#include <cstddef>
#include "platform/system.hpp"

inline constexpr int pathCapacity = 4096;
// The longest name of one folder entry.
inline constexpr int nameCapacity = 255;

// Copies a text into a NUL-terminated path; false when it holds a NUL byte,
// which no file name can contain.
bool toPath(const Text& text, char (&path)[pathCapacity]);

// Copies from (its first fromLength bytes) into to with suffix appended;
// false when it does not fit. from may be to itself.
bool joinPath(char (&to)[pathCapacity], const char* from, std::size_t fromLength,
              const char* suffix);

// Whether the character ends a folder part: "/", and on Windows also "\"
// and a drive letter's ":" ("C:name").
bool endsFolderPart(char c);

// Length of the folder part of a path including its last separator, 0 for
// none.
std::size_t folderLength(const char* path);

// The folder part of a path, "." for a bare name.
void folderOf(const char* path, char (&folder)[pathCapacity]);

// Follows symbolic links from the target path to the file they name.
// Returns the status of that file, or false with errno when it does not
// exist (ENOENT: target then names where it will be created) or cannot be
// resolved.
bool resolveTarget(char (&target)[pathCapacity], FileStatus& status);
