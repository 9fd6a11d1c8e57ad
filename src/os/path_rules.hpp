// File names as each system takes them: their capacity and what ends a
// folder part.
#pragma once

inline constexpr int pathCapacity = 4096;
// The longest name of one folder entry.
inline constexpr int nameCapacity = 255;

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
