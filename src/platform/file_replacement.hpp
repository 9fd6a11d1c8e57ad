// Replaces a file only once its new content is complete.
//
// The content goes to a temporary file in the same folder, which is synced
// and renamed over the target. A symbolic link stays a link (its final
// target is replaced), the replaced file keeps its permission bits, and a
// target that is not a regular file (a device, say) is written in place.
#pragma once

#include "platform/text_file.hpp"
#include "support/text.hpp"

struct FileReplacement {
    TextFile file;
    bool inPlace;
    char targetPath[pathCapacity];
    char temporaryPath[pathCapacity];
};

void beginReplacement(FileReplacement& replacement, const Text& path);
// Syncs, closes and renames. Returns false when any operation on the file
// failed since beginReplacement; the target is then untouched and the
// temporary file removed.
bool finishReplacement(FileReplacement& replacement);
