// The site's files in the run's transaction.
#include "io/stage/staged_site.hpp"

#include "io/path/paths.hpp"
#include "io/path/safe_path.hpp"
#include "io/stage/temporary_files.hpp"
#include "io/stage/transaction.hpp"
#include "support/rising.hpp"
#include "support/text.hpp"

#include <cerrno>
#include <cstring>

namespace {

// The one buffer every site file is written through, kept apart so that a
// new run does not clear it.
TextFile siteText;

Transaction& tableOf(const StagedSite& site) {
    return *site.transaction;
}

// A site file must not be one of the run's other files (the index named
// "site/turns.html"), found by the file's own identity or, for one not
// there yet, by its folder and name. A link in the folder is replaced
// itself, never followed, so it is no file of the run's.
bool guardedFile(const StagedSite& site, const char* name, bool exists, const FileStatus& status) {
    FileIdentity identity = siteFileIdentity(site, name, exists, status);
    for (int i = 0; i < site.guardedCount; ++i) {
        if (sameFile(identity, site.guarded[i])) {
            return true;
        }
    }
    return false;
}

// Why the file of that name may not be begun, or 0; what is there now.
int siteFileFailure(const StagedSite& site, const char* name, int number, bool& existed, FileStatus& old) {
    if (site.failure != 0) {
        return site.failure;
    }
    if (std::strlen(name) >= static_cast<std::size_t>(siteNameCapacity)) {
        return ENAMETOOLONG;
    }
    if (number < 0 && site.count == maxSiteFiles) {
        return EMFILE;
    }
    existed = systemCalls.statusAt(site.folder, name, &old) == 0;
    if (existed && old.kind == FileKind::folder) {
        return EISDIR;
    }
    return guardedFile(site, name, existed, old) ? sameRunFileFailure : 0;
}

} // namespace

void noteSiteFailure(StagedSite& site, const char* name, int code) {
    if (site.failure != 0) {
        return;
    }
    site.failure = code;
    copyString(site.failedName, name, siteNameCapacity - 1);
    site.failedName[siteNameCapacity - 1] = '\0';
    site.failedPath = site.configuredPath;
    if (name[0] != '\0') {
        appendLiteral(site.failedPath, "/");
        appendLiteral(site.failedPath, name);
    }
}

bool beginStagedSite(StagedSite& site, const Text& folder, bool locked, const FileIdentity* guarded,
                     int guardedCount) {
    site.begun = true;
    site.configuredPath = folder;
    site.failedPath = folder;
    site.folder = -1;
    site.stagedFolder = -1;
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
    if (code == 0 && length + sizeof inFolder > sizeof path) {
        code = ENAMETOOLONG;
    }
    WalkedPath walked;
    walked.folder = -1;
    if (code == 0) {
        std::memcpy(path + length, inFolder, sizeof inFolder);
        code = walkPath(path, walked);
    }
    if (code == 0 && openToAll(walked.folderStatus)) {
        code = openFolderFailure;
    }
    int at = code == 0 ? stagedFolderOf(tableOf(site), walked, folder.bytes,
                                        static_cast<std::size_t>(folder.length), true)
                       : -1;
    if (code == 0 && at < 0) {
        code = errno;
    }
    if (code != 0) {
        closeWalkedPath(walked);
        noteSiteFailure(site, "", code);
        return false;
    }
    site.stagedFolder = at;
    site.folder = walked.folder;
    StagedFolder& staged = tableOf(site).folders[at];
    site.removesLeftovers = locked && !staged.cleaned;
    staged.cleaned = staged.cleaned || site.removesLeftovers;
    return true;
}

int stagedSiteFile(const StagedSite& site, const char* name) {
    const Transaction& transaction = tableOf(site);
    for (int i = 0; site.stagedFolder >= 0 && i < transaction.count; ++i) {
        if (transaction.files[i].folder == site.stagedFolder &&
            sameString(stagedName(transaction, i), name)) {
            return i;
        }
    }
    return -1;
}

TextFile& beginSiteFile(StagedSite& site, const char* name, int tier) {
    Transaction& transaction = tableOf(site);
    resetTextFile(siteText);
    site.current = -1;
    int number = site.failure == 0 ? stagedSiteFile(site, name) : -1;
    bool existed = false;
    FileStatus old{};
    int code = siteFileFailure(site, name, number, existed, old);
    if (code == 0 && number < 0) {
        number = stageFileIn(transaction, site.stagedFolder, name, firstSiteTier + tier, siteText);
        code = number < 0 ? errno : 0;
        site.count += number < 0 ? 0 : 1;
    }
    if (code != 0) {
        noteSiteFailure(site, name, code);
        failTextFile(siteText, code);
        return siteText;
    }
    // A name begun anew leaves its first temporary for a new one.
    StagedEntry& entry = transaction.files[number];
    if (entry.temporaryLive != 0) {
        systemCalls.unlinkAt(site.folder, entry.temporaryName);
        entry.temporaryLive = 0;
    }
    entry.tier = static_cast<std::uint8_t>(firstSiteTier + tier);
    entry.existed = existed;
    entry.change = SiteChange::write;
    entry.file = &siteText;
    openTemporary(transaction, number, old, 0777);
    if (siteText.handle < 0) {
        noteSiteFailure(site, name, siteText.failure);
        return siteText;
    }
    site.current = number;
    return siteText;
}

bool finishSiteFile(StagedSite& site) {
    if (siteText.mode != FileMode::closed) {
        flushTextFile(siteText);
        closeTextFile(siteText);
    }
    if (siteText.failure != 0 && site.current >= 0) {
        noteSiteFailure(site, stagedName(tableOf(site), site.current), siteText.failure);
    }
    site.current = -1;
    return site.failure == 0;
}

namespace {

// The turn of a name "turn-N.html" (N of one to nine digits, no leading
// zero), or -1.
int turnOfName(const char* name) {
    constexpr char head[] = "turn-";
    constexpr char tail[] = ".html";
    std::size_t length = std::strlen(name);
    if (length < 11 || std::memcmp(name, head, 5) != 0 || std::memcmp(name + length - 5, tail, 5) != 0) {
        return -1;
    }
    std::uint64_t value = 0;
    int digits = static_cast<int>(length) - 10;
    if (name[5] == '0' && digits > 1) {
        return -1;
    }
    return parseDigits(name + 5, digits, 9, value) ? static_cast<int>(value) : -1;
}

// Adds the turn to the rising list, where it is not yet; the list's count
// becomes -1 when the turn is new and the list is full.
void addTurn(SiteTurnPages& pages, int turn) {
    int low = placeInRising(pages.turns, pages.count, turn);
    if (pages.count < 0 || (low < pages.count && pages.turns[low] == turn)) {
        return;
    }
    if (pages.count == pages.capacity) {
        pages.count = -1;
        return;
    }
    std::memmove(pages.turns + low + 1, pages.turns + low,
                 static_cast<std::size_t>(pages.count - low) * sizeof *pages.turns);
    pages.turns[low] = turn;
    ++pages.count;
}

} // namespace

void noteFolderTurnPage(const StagedSite& site, SiteTurnPages& pages, const char* name, EntryKind kind) {
    int turn = turnOfName(name);
    FileStatus status;
    if (turn >= 0 && (kind == EntryKind::regular ||
                      (kind == EntryKind::unknown && systemCalls.statusAt(site.folder, name, &status) == 0 &&
                       status.kind == FileKind::regular))) {
        addTurn(pages, turn);
    }
}

int siteTurnPages(const StagedSite& site, SiteTurnPages& pages) {
    const Transaction& transaction = tableOf(site);
    for (int i = 0; i < transaction.count; ++i) {
        int turn =
            transaction.files[i].folder == site.stagedFolder ? turnOfName(stagedName(transaction, i)) : -1;
        if (turn >= 0) {
            addTurn(pages, turn);
        }
    }
    return pages.count;
}
