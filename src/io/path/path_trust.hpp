// Whom the program trusts on a path, the rule systemd's path resolution
// applies in its safe mode: a part owned by root or by the run's user may
// lead anywhere; a part owned by any other user may lead only to parts of
// that same user, or, from a folder, to the run's own folders, links and
// singly named files in it; a ".." is a step into the folder above, which
// is in no part. Once a link is followed the rest of its path is judged
// as the link's (see safe_path.cpp). In a folder every user may write with the
// sticky bit set (/tmp), a link is followed only when it is the run's
// user's or the folder owner's, as Linux's protected_symlinks has it. The
// user that stands for those a user namespace cannot show (the overflow
// uid) is nobody's equal.
#pragma once

#include "io/path/paths.hpp"
#include "os/system.hpp"

#include <cstdint>

// Whether the owner is root or the run's user.
bool trustedOwner(std::uint32_t owner);
// Two owners that are one known user.
bool sameOwner(std::uint32_t a, std::uint32_t b);
// Whether a step from a part owned by from (a link, or a folder) may
// reach the part to.
bool stepAllowed(std::uint32_t from, const FileStatus& to, bool fromLink);
// Whether a ".." may climb from a part owned by from (a folder, or a link
// whose target starts with it) into the folder above it, whose status is
// parent. The folder above is not in the part, so the run's own entries in
// another user's folder do not count: only root's and the run's user's
// parts may lead up into a part of another owner.
bool climbAllowed(std::uint32_t from, const FileStatus& parent);
// Whether the link may be followed in the folder that holds it.
bool linkAllowedIn(const FileStatus& folder, const FileStatus& link);
// A folder that users other than its owner's group may write, without the
// sticky bit that keeps their entries their own: nothing is written there.
bool openToAll(const FileStatus& folder);
