// The transaction's temporary files and the folder calls of the commit.
// Each file goes to a temporary beside its target under a new random name,
// of one of two kinds:
// - ".stelvix-<16 random hex digits>.tmp", beside one of the run's own
//   files, locked by its run for as long as the run lives, so another run
//   removes only those no run holds;
// - ".stelvix-site-<16 random hex digits>.tmp", in a site's folder, guarded
//   by the site's lock instead, so a run holds one handle for the folder
//   however many files it writes there.
// Every call works on an open folder handle.
#pragma once

#include "io/path/paths.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

// Whether the name is one of the program's temporaries of the kind (a
// site's or not): exactly the pattern, nothing more around it.
bool isTemporaryName(const char* name, bool ofSite);

// Removes from the folder the temporaries of the run's user that a killed
// run left: in a site's folder, which is scanned under the site's lock,
// every site temporary of the user's; elsewhere those no run holds a lock
// on (a file system without locks keeps them). Other users' are theirs.
// Each folder is scanned once, through its handle as the walk left it
// (the current folder through a handle of its own, kept open for its sync).
void removeStaleTemporaries(int folder, bool ofSite);
// The same for one entry of the folder, for a scan that looks at each
// entry for more than this.
void removeIfStaleTemporary(int folder, const char* name, bool ofSite);
// Closes the current folder's handle that a scan left for the sync, if any:
// for a transaction abandoned before it.
void closeCurrentFolderHandle();

// Forgets the random bytes drawn for names to come: a new run draws its
// own (one draw for all its names but a site's many).
void forgetRandomNames();

// A new random name of a temporary of the kind, of no file yet (for a
// rename that makes it); false when the system gives no random bytes.
bool newTemporaryName(char (&name)[temporaryCapacity], bool ofSite);

// Creates a temporary of the kind in the folder under a new random name
// (mode 0600; a name that is there is passed over for another, many
// times). One beside a run's own file is locked through the handle itself,
// which the caller then keeps open until the file is renamed or removed; a
// site's is not locked. Returns the handle to write, or -1 with errno.
int createTemporary(int folder, bool ofSite, char (&name)[temporaryCapacity]);

// The permission bits a new file gets: the old one's when it was a file of
// the run's user's own, else a new file's (0666 less the umask); setuid,
// setgid and sticky bits are never carried over; never wider than widest.
unsigned temporaryBits(bool existed, const FileStatus& old, unsigned widest);

// Syncs the folder, so the renames in it last (the current folder through
// the handle its scan left, which is then closed); a folder that cannot be
// synced is named (by shownPath) on standard error only for a real
// input/output error.
void syncFolder(int folder, const char* shownPath);

// In a sticky folder: 0 when the target is absent or the run's user's own,
// else foreignFileFailure, so a commit never stops half way on another
// user's file.
int foreignTargetFailure(int folder, const char* name);

// Says on standard error that the old file, which a swap left under the
// temporary's name, could not be removed after the commit: "cannot remove
// the old FILE, left as TEMPORARY" and the reason. It holds the old bytes
// beside the new file until a later run removes it.
void warnOldFileLeft(const Text& oldFile, const Text& leftAs, int code);
