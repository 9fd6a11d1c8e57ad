// The walks a run keeps, with a folder handle of their own each.
#include "io/path/kept_walks.hpp"

#include "io/path/paths.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstring>

namespace {

// A kept walk: what its walk found, its folder handle its own. Its texts
// (the path as asked, as resolved, and the last part's name) lie in the
// pool, each NUL-terminated, so that the kept walks take the bytes their
// texts have.
struct KeptWalk {
    int folder;
    FileStatus folderStatus;
    bool exists;
    FileStatus status;
    int asked;
    int resolved;
    int name;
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
    // Room for every walk's texts at their longest.
    char pool[maxKeptWalks * (2 * pathCapacity + nameCapacity + 1)];
};
KeptWalks kept = {false, 0, 0, {}, {}};

const char* pooledText(int at) {
    return kept.pool + at;
}

// Puts the text in the pool and returns its place there.
int pooled(const char* text) {
    std::size_t size = std::strlen(text) + 1;
    int at = kept.poolUsed;
    std::memcpy(kept.pool + at, text, size);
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
    forgetCurrentFolder();
    closeReadHandles();
    for (int i = 0; i < kept.count; ++i) {
        int& folder = kept.walks[i].folder;
        if (folder >= 0) {
            systemCalls.close(folder);
            folder = -1;
        }
    }
    kept.count = 0;
    kept.poolUsed = 0;
    kept.keeping = false;
}

bool takeKeptWalk(char (&path)[pathCapacity], WalkedPath& walked) {
    int count = kept.count < maxKeptWalks ? kept.count : maxKeptWalks;
    for (int i = 0; i < count; ++i) {
        const KeptWalk& walk = kept.walks[i];
        if ((!kept.keeping && !walk.early) || !sameString(pooledText(walk.asked), path)) {
            continue;
        }
        int folder = ownFolder(walk.folder);
        if (folder == -1) {
            return false; // no handle to spare: walked anew
        }
        walked.folder = folder;
        walked.folderStatus = walk.folderStatus;
        const char* name = pooledText(walk.name);
        std::memcpy(walked.name, name, std::strlen(name) + 1);
        walked.exists = walk.exists;
        walked.status = walk.status;
        const char* resolved = pooledText(walk.resolved);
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
        if (sameString(pooledText(kept.walks[i].asked), asked)) {
            return;
        }
    }
    KeptWalk& walk = kept.walks[kept.count];
    walk.early = early;
    walk.folder = ownFolder(walked.folder);
    if (walk.folder == -1) {
        return;
    }
    walk.folderStatus = walked.folderStatus;
    walk.exists = walked.exists;
    walk.status = walked.status;
    walk.asked = pooled(asked);
    walk.resolved = pooled(resolved);
    walk.name = pooled(walked.name);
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
