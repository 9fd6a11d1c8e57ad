// Whom the program trusts on a path: which parts may lead to which.
#include "io/path/path_trust.hpp"

bool trustedOwner(std::uint32_t owner) {
    return owner == 0 || owner == systemCalls.userId();
}

bool openToAll(const FileStatus& folder) {
    constexpr unsigned othersWrite = 0002;
    constexpr unsigned sticky = 01000;
    return (folder.permissions & othersWrite) != 0 && (folder.permissions & sticky) == 0;
}

bool sameOwner(std::uint32_t a, std::uint32_t b) {
    return a == b && a != systemCalls.overflowUserId();
}

bool stepAllowed(std::uint32_t from, const FileStatus& to, bool fromLink) {
    if (trustedOwner(from) || sameOwner(from, to.owner)) {
        return true;
    }
    // The run's own entries in another's folder: only the run made them,
    // but a file with a second name may be a link to one elsewhere.
    bool oneName = to.kind == FileKind::folder || to.kind == FileKind::link || to.links <= 1;
    return !fromLink && trustedOwner(to.owner) && oneName;
}

bool climbAllowed(std::uint32_t from, const FileStatus& parent) {
    return trustedOwner(from) || sameOwner(from, parent.owner);
}

bool linkAllowedIn(const FileStatus& folder, const FileStatus& link) {
    return !isSharedFolder(folder) || link.owner == systemCalls.userId() ||
           sameOwner(link.owner, folder.owner);
}
