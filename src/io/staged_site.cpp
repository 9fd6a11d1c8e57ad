// The site's files in the run's transaction.
#include "io/staged_site.hpp"

#include "io/paths.hpp"
#include "io/safe_path.hpp"
#include "io/temporary_files.hpp"
#include "support/limits.hpp"

#include <cerrno>
#include <cstring>

namespace {

// The one buffer every site file is written through, kept apart so that a
// new run does not clear it.
TextFile siteText;

// The prefix has 14 characters and the suffix 4, so a site temporary's name has 34 with its 16
// digits. A name of the form ".stelvix-", 16 digits, ".tmp" has 29 and fails the length test of
// isSiteTemporary, so the removal below, which tries no lock, passes it over.
constexpr char sitePrefix[] = ".stelvix-site-";
constexpr char siteSuffix[] = ".tmp";
constexpr int randomDigits = 16;
// sizeof siteSuffix counts the ending zero byte: 14 + 16 + 5 = 35 bytes. createSiteTemporary
// copies into the name without a bound of its own and relies on this check.
static_assert(sizeof sitePrefix - 1 + randomDigits + sizeof siteSuffix <= siteTemporaryCapacity);

bool isSiteTemporary(const char* name) {
    std::size_t prefix = sizeof sitePrefix - 1;
    std::size_t suffix = sizeof siteSuffix - 1;
    // The length is compared first, so the fixed offsets used after it stay inside the name.
    if (std::strlen(name) != prefix + randomDigits + suffix || std::memcmp(name, sitePrefix, prefix) != 0 ||
        std::memcmp(name + prefix + randomDigits, siteSuffix, suffix) != 0) {
        return false;
    }
    for (int i = 0; i < randomDigits; ++i) {
        char c = name[prefix + static_cast<std::size_t>(i)];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Under the site's lock no live run has a site temporary in the folder:
// the user's own that are there are a killed run's.
void removeStaleSiteTemporaries(int folder) {
    // Each scan has a handle of its own, so it starts at the folder's start.
    int scan = openFolderHandle(folder, ".", 0);
    const char* name;
    while (scan >= 0 && (name = systemCalls.nextFolderEntry(scan)) != nullptr) {
        FileStatus status;
        // The pattern is tested before the status is asked for, so other files in the folder cost
        // no system call.
        if (isSiteTemporary(name) && systemCalls.statusAt(folder, name, &status) == 0 &&
            status.kind == FileKind::regular && status.owner == systemCalls.userId()) {
            systemCalls.unlinkAt(folder, name);
        }
    }
    if (scan >= 0) {
        systemCalls.close(scan);
    }
}

// Returns the handle to write to, or -1 with errno. The name is filled in before the open, so it
// may hold an unused name after a failure.
int createSiteTemporary(int folder, char (&name)[siteTemporaryCapacity]) {
    for (int attempt = 0; attempt < temporaryTries; ++attempt) {
        unsigned char random[randomDigits / 2];
        if (systemCalls.randomBytes(random, sizeof random) != 0) {
            return -1;
        }
        std::uint64_t value = 0;
        for (unsigned char byte : random) {
            // Eight bytes make one 64-bit number, the first byte highest: 0a then ff gives 0aff.
            // Each byte thus accounts for two of the 16 digits.
            value = value << 8 | byte;
        }
        std::size_t prefix = sizeof sitePrefix - 1;
        std::memcpy(name, sitePrefix, prefix);
        formatHex(value, randomDigits, name + prefix);
        std::memcpy(name + prefix + randomDigits, siteSuffix, sizeof siteSuffix);
        int fd = systemCalls.openAt(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        // Only a name already taken is worth another try. Any other error would meet the next name
        // too, so it goes back with errno as the open left it.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

int entryNamed(const StagedSite& site, const char* name) {
    for (int i = 0; i < site.count; ++i) {
        if (std::strcmp(site.entries[i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

// A site file must not be one of the run's other files (the index named
// "site/turns.html"), found by the file's own identity or, for one not
// there yet, by its folder and name. A link in the folder is replaced
// itself, never followed, so it is no file of the run's.
bool guardedFile(const StagedSite& site, const char* name, bool exists, const FileStatus& status) {
    FileIdentity identity{};
    identity.comparable = true;
    identity.exists = exists;
    identity.device = status.device;
    identity.inode = status.inode;
    identity.folderDevice = site.folderStatus.device;
    identity.folderInode = site.folderStatus.inode;
    // The identity was zeroed above and its last byte is left alone, so a name that fills the
    // field still ends in a zero byte.
    std::strncpy(identity.name, name, sizeof identity.name - 1);
    for (int i = 0; i < site.guardedCount; ++i) {
        if (sameFile(identity, site.guarded[i])) {
            return true;
        }
    }
    return false;
}

// The unlink comes before the flag is cleared: a signal between the two finds the flag set and at
// worst unlinks a name that is gone. The other order could leave the file behind.
void removeTemporary(const StagedSite& site, SiteEntry& entry) {
    if (entry.temporaryLive != 0) {
        systemCalls.unlinkAt(site.folder, entry.temporaryName);
        entry.temporaryLive = 0;
    }
}

} // namespace

void noteSiteFailure(StagedSite& site, const char* name, int code) {
    // Later failures often follow from the first. beginSiteFile, for one, passes the old code in
    // again with the name of the next file, and that name must not replace the one that really
    // failed.
    if (site.failure != 0) {
        return;
    }
    site.failure = code;
    std::strncpy(site.failedName, name, siteNameCapacity - 1);
    site.failedName[siteNameCapacity - 1] = '\0';
    site.failedPath = site.configuredPath;
    if (name[0] != '\0') {
        appendLiteral(site.failedPath, "/");
        appendLiteral(site.failedPath, name);
    }
}

bool beginStagedSite(StagedSite& site, const Text& folder, bool locked, const FileIdentity* guarded,
                     int guardedCount) {
    // The fields are set before the first check, since noteSiteFailure needs failure at 0 and
    // configuredPath filled in to record why the folder was refused.
    site.begun = true;
    site.configuredPath = folder;
    site.failedPath = folder;
    site.folder = -1;
    // The array is kept by pointer and read again at each beginSiteFile, so the caller must keep
    // it alive and unmoved until then.
    site.guarded = guarded;
    site.guardedCount = guardedCount;
    site.failure = 0;
    site.failedName[0] = '\0';
    site.count = 0;
    site.current = -1;
    // The folder is walked as the path of a file in it, so its handle is
    // the one the walk checked.
    char path[pathCapacity];
    constexpr char inFolder[] = "/index.html";
    int code = folder.length == 0 ? ENOENT : 0;
    if (code == 0 && !toPath(folder, path)) {
        code = errno;
    }
    std::size_t length = code == 0 ? std::strlen(path) : 0;
    // sizeof inFolder includes the ending zero byte: "site" needs 4 + 12 = 16 bytes for
    // "site/index.html".
    if (code == 0 && length + sizeof inFolder > sizeof path) {
        code = ENAMETOOLONG;
    }
    WalkedPath walked;
    // When a check above has failed, walkPath never runs, and closeWalkedPath must then find -1
    // here and no stray number.
    walked.folder = -1;
    if (code == 0) {
        std::memcpy(path + length, inFolder, sizeof inFolder);
        code = walkPath(path, walked);
    }
    if (code == 0 && openToAll(walked.folderStatus)) {
        code = openFolderFailure;
    }
    if (code != 0) {
        closeWalkedPath(walked);
        noteSiteFailure(site, "", code);
        return false;
    }
    // The handle now belongs to the site and is not closed here; on the failure path above
    // site.folder stays -1.
    site.folder = walked.folder;
    site.folderStatus = walked.folderStatus;
    // Without the lock, the temporaries found might be those of a run still writing them, so they
    // are left alone.
    if (locked) {
        removeStaleSiteTemporaries(site.folder);
    }
    return true;
}

// The reference is to the same siteText each time, so finishSiteFile must be called before the
// next file is begun.
TextFile& beginSiteFile(StagedSite& site, const char* name, int tier) {
    resetTextFile(siteText);
    site.current = -1;
    int code = site.failure != 0 ? site.failure : 0;
    int number = entryNamed(site, name);
    // A name begun before reuses its entry, so it can be begun anew even when the table is full.
    if (code == 0 && number < 0 && site.count == maxSiteFiles) {
        code = EMFILE;
    }
    FileStatus old{};
    bool existed = false;
    if (code == 0) {
        existed = systemCalls.statusAt(site.folder, name, &old) == 0;
        if (existed && old.kind == FileKind::folder) {
            code = EISDIR;
        } else if (guardedFile(site, name, existed, old)) {
            code = sameRunFileFailure;
        }
    }
    // Up to here no entry has been touched: a refused name takes no place in the table, and an
    // earlier temporary under that name stays.
    if (code != 0) {
        noteSiteFailure(site, name, code);
        failTextFile(siteText, code);
        return siteText;
    }
    if (number < 0) {
        number = site.count++;
    }
    SiteEntry& entry = site.entries[number];
    // A new entry passes through here as well, so its temporaryLive must already be 0;
    // beginStagedSite resets the count and not the entries.
    removeTemporary(site, entry);
    std::strncpy(entry.name, name, siteNameCapacity - 1);
    entry.name[siteNameCapacity - 1] = '\0';
    entry.tier = static_cast<std::uint8_t>(tier);
    entry.existed = existed;
    entry.renamed = false;
    entry.temporaryLive = 1;
    siteText.handle = createSiteTemporary(site.folder, entry.temporaryName);
    if (siteText.handle < 0) {
        entry.temporaryLive = 0;
        noteSiteFailure(site, name, errno);
        failTextFile(siteText, errno);
        return siteText;
    }
    siteText.mode = FileMode::writing;
    site.current = number;
    bool own = existed && old.kind == FileKind::regular && old.owner == systemCalls.userId();
    // The user's own file of mode 0640 is replaced by one of 0640. A new file, or one in place of
    // a link or another user's file, gets 0666 less the creation mask, 0644 under 022.
    unsigned bits = own ? old.permissions & 0777 : 0666 & ~systemCalls.creationMask();
    if (systemCalls.changeMode(siteText.handle, bits) != 0) {
        // Only the buffer is marked here. site.current is set by now, so finishSiteFile notes this
        // failure under the entry's name.
        failTextFile(siteText, errno);
    }
    return siteText;
}

bool finishSiteFile(StagedSite& site) {
    if (siteText.mode != FileMode::closed) {
        flushTextFile(siteText);
        closeTextFile(siteText);
    }
    // current is -1 when beginSiteFile gave up early, and it has noted that failure itself.
    if (siteText.failure != 0 && site.current >= 0) {
        noteSiteFailure(site, site.entries[site.current].name, siteText.failure);
    }
    site.current = -1;
    // The answer is for the site as a whole: after one failure, later calls return false too. The
    // entry's temporary stays live, waiting for the commit or the removal.
    return site.failure == 0;
}

namespace {

// The turn of a name "turn-N.html" (N of one to nine digits, no leading
// zero), or -1.
int turnOfName(const char* name) {
    constexpr char head[] = "turn-";
    constexpr char tail[] = ".html";
    std::size_t length = std::strlen(name);
    // The shortest name is "turn-5.html": 5 + 1 + 5 = 11 characters. Taking 10 from the length
    // leaves the number of digits, 2 for "turn-53.html".
    if (length < 11 || std::memcmp(name, head, 5) != 0 || std::memcmp(name + length - 5, tail, 5) != 0) {
        return -1;
    }
    std::uint64_t value = 0;
    int digits = static_cast<int>(length) - 10;
    // "turn-0.html" is turn 0 but "turn-05.html" is none, so a turn has one spelling only.
    if (name[5] == '0' && digits > 1) {
        return -1;
    }
    return parseDigits(name + 5, digits, 9, value) ? static_cast<int>(value) : -1;
}

// False when the turn is new and the list is full.
bool addTurn(int* turns, int& count, int capacity, int turn) {
    // The list is kept rising, by insertion from the end: adding 5 to 3, 8 stops at place 1, moves
    // 8 up and gives 3, 5, 8.
    int at = count;
    while (at > 0 && turns[at - 1] > turn) {
        --at;
    }
    // A turn already listed counts as added, even when the list is full.
    if ((at > 0 && turns[at - 1] == turn) || count == capacity) {
        return at > 0 && turns[at - 1] == turn;
    }
    std::memmove(turns + at + 1, turns + at, static_cast<std::size_t>(count - at) * sizeof *turns);
    turns[at] = turn;
    ++count;
    return true;
}

} // namespace

int siteTurnPages(const StagedSite& site, int* turns, int capacity) {
    int count = 0;
    for (int i = 0; i < site.count; ++i) {
        // The staged pages are still under temporary names the scan below does not match, so they
        // are taken from the table. A page both staged and in the folder is listed once.
        int turn = turnOfName(site.entries[i].name);
        if (turn >= 0 && !addTurn(turns, count, capacity, turn)) {
            return -1;
        }
    }
    int scan = openFolderHandle(site.folder, ".", 0);
    const char* name;
    // A count of -1 marks the overflow and must end the loop, as addTurn would use it as an index;
    // leaving this way still closes the scan.
    while (scan >= 0 && count >= 0 && (name = systemCalls.nextFolderEntry(scan)) != nullptr) {
        int turn = turnOfName(name);
        FileStatus status;
        if (turn >= 0 && systemCalls.statusAt(site.folder, name, &status) == 0 &&
            status.kind == FileKind::regular && !addTurn(turns, count, capacity, turn)) {
            count = -1;
        }
    }
    if (scan >= 0) {
        systemCalls.close(scan);
    }
    return count;
}
