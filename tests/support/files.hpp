// Files for tests: scratch folders, whole-file reads, and device nodes made
// where a test may make them.
#pragma once

#include "support/text.hpp"

#include <string>
#include <vector>

inline Text textFrom(const std::string& bytes) {
    Text text = textOf("");
    appendBytes(text, bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

inline std::string str(const Text& text) {
    return std::string(text.bytes, static_cast<std::size_t>(text.length));
}

// The system's text for a file that is not there (or whose folder is not).
std::string missingFileText(bool folderMissing);

// Opens a file and holds an exclusive lock on it, as a live run holds its
// temporaries, until releaseLockedOpen; -1 when it cannot.
int lockedOpen(const std::string& path);
void releaseLockedOpen(int holder);

// The whole content of a file; empty when it cannot be read.
std::string readWholeFile(const std::string& path);

// A scratch folder, removed with everything in it when the object goes.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    std::string path(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> names() const;
    // Makes a character device node like /dev/null (1, 3) or /dev/full
    // (1, 7) in the folder; false where this process may not (not root).
    bool makeDevice(const std::string& name, unsigned major, unsigned minor) const;
    std::string root;
};
