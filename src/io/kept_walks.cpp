// The walks a run keeps, with a folder handle of their own each.
#include "io/kept_walks.hpp"

#include "io/paths.hpp"
#include "support/limits.hpp"

#include <cstring>

namespace {

struct KeptWalk {
    char asked[pathCapacity];
    char resolved[pathCapacity];
    WalkedPath walked;
    // Kept before keepWalks: taken from the start.
    bool early;
};

// The kept walks' buffers; a run names at most maxPathNames paths, and
// its two lock files.
constexpr int maxKeptWalks = maxPathNames + 2;
struct KeptWalks {
    bool keeping;
    int count;
    KeptWalk walks[maxKeptWalks];
};
KeptWalks kept = {false, 0, {}};

// A folder handle of the copy's own, so that each user closes its own.
int ownFolder(int folder) {
    return folder >= 0 ? systemCalls.duplicate(folder) : folder;
}

} // namespace

void keepWalks() {
    kept.keeping = true;
}

void startKeptWalks() {
    forgetCurrentFolder();
    closeReadHandles();
    for (int i = 0; i < kept.count; ++i) {
        closeWalkedPath(kept.walks[i].walked);
    }
    kept.count = 0;
    kept.keeping = false;
}

bool takeKeptWalk(char (&path)[pathCapacity], WalkedPath& walked) {
    int count = kept.count < maxKeptWalks ? kept.count : maxKeptWalks;
    for (int i = 0; i < count; ++i) {
        const KeptWalk& walk = kept.walks[i];
        if ((!kept.keeping && !walk.early) || std::strcmp(walk.asked, path) != 0) {
            continue;
        }
        int folder = ownFolder(walk.walked.folder);
        if (folder == -1) {
            return false; // no handle to spare: walked anew
        }
        walked = walk.walked;
        walked.folder = folder;
        std::memcpy(path, walk.resolved, std::strlen(walk.resolved) + 1);
        return true;
    }
    return false;
}

namespace {

void keepOne(const char* asked, const char* resolved, const WalkedPath& walked, bool early) {
    if (kept.count >= maxKeptWalks) {
        return;
    }
    for (int i = 0; i < kept.count; ++i) {
        if (std::strcmp(kept.walks[i].asked, asked) == 0) {
            return;
        }
    }
    KeptWalk& walk = kept.walks[kept.count];
    walk.early = early;
    walk.walked = walked;
    walk.walked.folder = ownFolder(walked.folder);
    if (walk.walked.folder == -1) {
        return;
    }
    std::memcpy(walk.asked, asked, std::strlen(asked) + 1);
    std::memcpy(walk.resolved, resolved, std::strlen(resolved) + 1);
    ++kept.count;
}

} // namespace

void keepWalk(const char* asked, const char* resolved, const WalkedPath& walked) {
    if (kept.keeping) {
        keepOne(asked, resolved, walked, false);
    }
}

void keepEarlyWalk(const char* asked, const char* resolved, const WalkedPath& walked) {
    keepOne(asked, resolved, walked, true);
}
