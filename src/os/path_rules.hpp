// File names as each system takes them: what ends a folder part, what
// starts at a root, and how they are walked. Their capacities are in
// limits.hpp.
#pragma once

#include "support/limits.hpp"

// Whether the character ends a folder part: "/", and on Windows also "\"
// and a drive letter's ":" ("C:name").
inline bool endsFolderPart(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

// Whether a path starts at a root ("/x"; on Windows also "\\x" and "C:x",
// which the system takes from that drive's own folder).
inline bool isAbsolutePath(const char* path) {
#ifdef _WIN32
    return endsFolderPart(path[0]) || (path[0] != '\0' && path[1] == ':');
#else
    return path[0] == '/';
#endif
}

// Whether paths are walked one part at a time, each link read and judged
// by the program: where the system has owners and links of its own kind.
// Windows follows its links itself and keeps no owners the program reads,
// so there a path is only split into its folder and its name.
// Whether a rename can swap two files or refuse to replace one (Linux's
// renameat2), so that a commit can be undone; elsewhere it only replaces.
#ifdef _WIN32
inline constexpr bool pathsWalkedByParts = false;
inline constexpr bool renamesSwap = false;
#else
inline constexpr bool pathsWalkedByParts = true;
inline constexpr bool renamesSwap = true;
#endif
