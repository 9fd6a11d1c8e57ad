// A site file written again under another name: the latest turn's page
// is also the site's index.
#include "io/staged_site.hpp"

#include <cerrno>
#include <cstring>

// Reads the source under its temporary name, so the copy has to be made before the site's renames.
bool copySiteFile(StagedSite& site, const char* from, const char* to, int tier) {
    int source = -1;
    for (int i = 0; i < site.count && source < 0; ++i) {
        source = std::strcmp(site.entries[i].name, from) == 0 ? i : -1;
    }
    TextFile& file = beginSiteFile(site, to, tier);
    int fd =
        source >= 0 && site.failure == 0
            ? systemCalls.openAt(site.folder, site.entries[source].temporaryName, O_RDONLY | O_NOFOLLOW, 0)
            : -1;
    // A name that was never staged counts as ENOENT. The new file has been begun by now, so this
    // path finishes it too.
    if (fd < 0) {
        noteSiteFailure(site, to, source < 0 ? ENOENT : errno);
        return finishSiteFile(site);
    }
    char bytes[16 * 1024];
    ssize_t count;
    while ((count = systemCalls.read(fd, bytes, sizeof bytes)) > 0) {
        writeBytes(file, bytes, static_cast<int>(count));
    }
    // The loop ends on 0 at the end of the file and on -1 for an error; only the latter fails the
    // copy.
    if (count < 0) {
        noteSiteFailure(site, to, errno);
    }
    systemCalls.close(fd);
    return finishSiteFile(site);
}
