// The walks a run keeps, with a folder handle of their own each.
#include "io/kept_walks.hpp"

#include "io/paths.hpp"
#include "support/limits.hpp"

#include <cstring>

namespace {

// A kept walk; its paths, as asked and as resolved, lie in the pool, each
// NUL-terminated, so that the kept walks take the bytes their paths have.
struct KeptWalk {
    WalkedPath walked;
    int asked;
    int resolved;
    // Kept before keepWalks: taken from the start.
    bool early;
};

// The kept walks; a run names at most maxPathNames paths, and its two
// lock files.
constexpr int maxKeptWalks = maxPathNames + 2;
struct KeptWalks {
    bool keeping;
    int count;
    int poolUsed;
    KeptWalk walks[maxKeptWalks];
    // Room for every walk's two paths at their longest.
    char pool[maxKeptWalks * 2 * pathCapacity];
};
KeptWalks kept = {false, 0, 0, {}, {}};

const char* askedPath(const KeptWalk& walk) {
    return kept.pool + walk.asked;
}

// Puts the path in the pool and returns its place there.
int pooled(const char* path) {
    std::size_t size = std::strlen(path) + 1;
    int at = kept.poolUsed;
    std::memcpy(kept.pool + at, path, size);
    kept.poolUsed += static_cast<int>(size);
    return at;
}

// A folder handle of the copy's own, so that each user closes its own.
int ownFolder(int folder) {
    return folder >= 0 ? systemCalls.duplicate(folder) : folder;
}

} // namespace

void keepWalks() {
    kept.keeping = true;
}

void startKeptWalks() {
    for (int i = 0; i < kept.count; ++i) {
        closeWalkedPath(kept.walks[i].walked);
    }
    kept.count = 0;
    kept.poolUsed = 0;
    kept.keeping = false;
}

bool takeKeptWalk(char (&path)[pathCapacity], WalkedPath& walked) {
    int count = kept.count < maxKeptWalks ? kept.count : maxKeptWalks;
    for (int i = 0; i < count; ++i) {
        const KeptWalk& walk = kept.walks[i];
        if ((!kept.keeping && !walk.early) || std::strcmp(askedPath(walk), path) != 0) {
            continue;
        }
        int folder = ownFolder(walk.walked.folder);
        if (folder == -1) {
            return false; // no handle to spare: walked anew
        }
        walked = walk.walked;
        walked.folder = folder;
        const char* resolved = kept.pool + walk.resolved;
        std::memcpy(path, resolved, std::strlen(resolved) + 1);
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
        if (std::strcmp(askedPath(kept.walks[i]), asked) == 0) {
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
    walk.asked = pooled(asked);
    walk.resolved = pooled(resolved);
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
