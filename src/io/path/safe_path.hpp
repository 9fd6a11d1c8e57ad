// Paths walked one part at a time from a folder handle, so that no folder
// on the way, nor a link in it, can be turned against the run: the folder
// that is checked is the folder that is used, and every step is judged by
// the rule of path_trust.hpp.
#pragma once

#include "io/path/path_trust.hpp"
#include "io/path/walked_path.hpp"
#include "os/path_rules.hpp"

// Walks the path, following its links under the rule above, and rewrites
// it as the path it resolved to (no link left in it), so that messages and
// locks name the file itself; a path that resolves to more than maxPath
// bytes is ENAMETOOLONG. Returns 0 (walked.exists tells whether the
// last part is there), or the failure: an errno value, foreignLinkFailure,
// or unsafePathFailure (refusedPart then tells where).
int walkPath(char (&path)[pathCapacity], WalkedPath& walked);
// The same for a file the run reads next: its last part, where it is a
// regular file the rule allows, is opened rather than looked up, its status
// its handle's, and the handle kept for that reading (walked_path.hpp).
int walkPathToRead(char (&path)[pathCapacity], WalkedPath& walked);
