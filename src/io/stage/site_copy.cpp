// A site file written again: under another name (the latest turn's page is
// also the site's index), or with a piece changed (a past turn's page gains
// its link to the next turn, the rest of it as its own run wrote it).
#include "io/stage/staged_site.hpp"

#include "io/stage/transaction.hpp"
#include "support/text.hpp"

#include <cerrno>
#include <cstddef>
#include <cstring>

// Builds site files out of bytes already in the site's folder, and tells whether a site file is
// one of the run's guarded files. A copy streams a staged file's temporary into a newly begun
// file, while a patch loads the page in place into one static buffer, searches it there and writes
// it out around the replacement. Both write through beginSiteFile and finishSiteFile, so their
// result stays staged until the commit. Failures gather in the site, which keeps the first one.
FileIdentity siteFileIdentity(const StagedSite& site, const char* name, bool exists,
                              const FileStatus& status) {
    FileIdentity identity{};
    identity.comparable = true;
    identity.exists = exists;
    identity.device = status.device;
    identity.inode = status.inode;
    const StagedFolder& folder = site.transaction->folders[site.stagedFolder];
    identity.folderDevice = folder.status.device;
    identity.folderInode = folder.status.inode;
    copyString(identity.name, name, sizeof identity.name - 1);
    return identity;
}

// A number outside the guarded list gives false before the list is read.
bool siteFileIs(const StagedSite& site, const char* name, int which) {
    FileStatus status{};
    bool exists = systemCalls.statusAt(site.folder, name, &status) == 0;
    return which >= 0 && which < site.guardedCount &&
           sameFile(siteFileIdentity(site, name, exists, status), site.guarded[which]);
}

// The source must be staged and finished already: site files share one write buffer, which
// beginning the target resets.
bool copySiteFile(StagedSite& site, const char* from, const char* to, int tier) {
    int source = stagedSiteFile(site, from);
    TextFile& file = beginSiteFile(site, to, tier);
    // The source's temporary, as the table holds it.
    const char* temporary = source >= 0 ? site.transaction->files[source].temporaryName : "";
    int fd = source >= 0 && site.failure == 0
                 ? systemCalls.openAt(site.folder, temporary, O_RDONLY | O_NOFOLLOW, 0)
                 : -1;
    if (fd < 0) {
        // If beginning the target failed, errno means nothing here, but noteSiteFailure keeps the
        // earlier code.
        noteSiteFailure(site, to, source < 0 ? ENOENT : errno);
        return finishSiteFile(site);
    }
    char bytes[16 * 1024];
    ssize_t count;
    while ((count = systemCalls.read(fd, bytes, sizeof bytes)) > 0) {
        writeBytes(file, bytes, static_cast<int>(count));
    }
    if (count < 0) {
        noteSiteFailure(site, to, errno);
    }
    systemCalls.close(fd);
    return finishSiteFile(site);
}

namespace {

// A page read whole for its patch; a larger one is written anew instead.
char patched[1 << 20];

int readWhole(int fd) {
    int length = 0;
    ssize_t count = 1;
    while (length < static_cast<int>(sizeof patched) &&
           (count = systemCalls.read(fd, patched + length,
                                     sizeof patched - static_cast<std::size_t>(length))) > 0) {
        length += static_cast<int>(count);
    }
    // A full buffer counts as too large, since more may follow: 1048575 bytes pass, 1048576 do
    // not.
    return count < 0 || length == static_cast<int>(sizeof patched) ? -1 : length;
}

// Where the size bytes of piece first appear in the length bytes read, or
// nullptr.
const char* find(const char* piece, std::size_t size, int length) {
    const char* end = patched + length;
    for (const char* at = patched; end - at >= static_cast<std::ptrdiff_t>(size); ++at) {
        at = static_cast<const char*>(std::memchr(at, piece[0], static_cast<std::size_t>(end - at)));
        // memchr may land too near the end for the whole piece, so the room is checked again
        // before memcmp.
        if (at == nullptr || end - at < static_cast<std::ptrdiff_t>(size)) {
            return nullptr;
        }
        if (std::memcmp(at, piece, size) == 0) {
            return at;
        }
    }
    return nullptr;
}

} // namespace

// The bytes lie in the shared buffer without a closing NUL, and last until the next read.
const char* readSiteFile(StagedSite& site, const char* name, int& length) {
    length = -1;
    // O_NONBLOCK keeps a FIFO of that name from blocking the open; the kind is then checked on the
    // handle itself.
    int fd =
        site.failure == 0 ? systemCalls.openAt(site.folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0) : -1;
    if (fd < 0) {
        return nullptr;
    }
    FileStatus status{};
    length =
        systemCalls.fileStatus(fd, &status) == 0 && status.kind == FileKind::regular ? readWhole(fd) : -1;
    systemCalls.close(fd);
    return length >= 0 ? patched : nullptr;
}

SitePatch patchSiteFile(StagedSite& site, const char* name, const char* marker, const Text& replacement,
                        int tier) {
    if (site.failure != 0) {
        return SitePatch::failed;
    }
    int length = 0;
    if (readSiteFile(site, name, length) == nullptr) {
        return SitePatch::absent;
    }
    std::size_t markerSize = std::strlen(marker);
    const char* at = find(marker, markerSize, length);
    // Without the marker, a page already holding the replacement is unchanged, so patching twice
    // stages nothing new.
    if (at == nullptr) {
        bool linked =
            find(replacement.bytes, static_cast<std::size_t>(replacement.length), length) != nullptr;
        return linked ? SitePatch::unchanged : SitePatch::absent;
    }
    TextFile& file = beginSiteFile(site, name, tier);
    int before = static_cast<int>(at - patched);
    // Just the first marker is replaced: at 200, 10 bytes long, in a page of 1000, bytes 0 to 199
    // and 210 to 999 are kept.
    int after = before + static_cast<int>(markerSize);
    writeBytes(file, patched, before);
    writeText(file, replacement);
    writeBytes(file, patched + after, length - after);
    return finishSiteFile(site) ? SitePatch::patched : SitePatch::failed;
}
