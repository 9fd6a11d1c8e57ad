// The run as one transaction over every file it writes.
//
// Each file goes to a temporary file beside its target (symbolic links
// followed under the shared-folder rule, the link kept); only when all of
// them are complete, and every target can be replaced, are the temporaries
// renamed over their targets, tier by tier (staged_file.hpp), and then
// their folders synced. A run that stops before the commit leaves every
// target as it was and no temporary behind. A target that is not a
// regular file (a device, a FIFO) is written in place. The replaced file
// keeps its 0777 permission bits when it is the run's user's own. The
// run's own files and the site's are staged files of one table alike.
#pragma once

#include "io/file/text_file.hpp"
#include "io/path/walked_path.hpp"
#include "io/stage/staged_file.hpp"
#include "os/path_rules.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstddef>

// The files staged so far, the spare one after them. The counts, the
// site's part and the folders lead, the table and the names follow: a run
// without a site touches the head of each, a few pages of the 565 KB.
struct Transaction {
    int count;
    // How many of them are the run's own, each with a buffer of its own.
    int runFiles;
    int folderCount;
    int namesUsed;
    // A check run syncs every file of the run's own, as a run syncs the
    // durable ones, then removes them instead of committing them; it
    // neither removes another's leftovers nor writes a device.
    bool checking;
    // The site's part, when the run writes a site.
    StagedSite site;
    StagedFolder folders[maxStagedFolders];
    StagedEntry files[maxStagedFiles + 1];
    // On a page's start: the run's own files' names, 2 KB, fill one page.
    alignas(4096) char names[stagedNamesCapacity];
};

// Starts the run's transaction, a check run's or not: no file staged. It
// stays in force for the end of the process (abandonStagedFiles) and its
// signals (removeTemporariesNow).
void startTransaction(Transaction& transaction, bool checking);
// Abandons the transaction's files and takes it out of force, for a
// transaction that does not live as long as the process.
void leaveTransaction(Transaction& transaction);
// Stages a file of the run at path (a temporary beside it, or the device
// itself) and returns its number. A durable file is synced before the
// commit and renamed after the others. A failure shows on the file.
int beginStagedFile(Transaction& transaction, const Text& path, bool durable);
// The same for a file that holds what only the readers of the staged file
// like may read (the undo record, which keeps the old index): never
// written in place (a FIFO or a device at its name fails with
// notRegularFailure) nor over a file of another user than the run's or
// root, and given at most like's permission bits (0600 without like, -1).
int beginPrivateStagedFile(Transaction& transaction, const Text& path, bool durable, int like);
// The number of the run's file begun with that path, or -1.
int stagedFileNumber(const Transaction& transaction, const Text& path);
TextFile& stagedFile(Transaction& transaction, int number);
// The path the file goes by in messages: a run's file as configured, a
// site's file as the site's folder and its name ("site/turn-5.html").
Text stagedFilePath(const Transaction& transaction, int number);
// Whether the run's file failed because its folder refused the run (no
// entry may be made or replaced in it); folder then names that folder,
// absolute.
bool stagedFileFolderRefused(const Transaction& transaction, int number, char (&folder)[pathCapacity]);
// Writes out, syncs where durable, and closes the run's file; false when
// any of its operations failed since it was begun.
bool finishStagedFile(Transaction& transaction, int number);
// Renames every file over its target, tier by tier, and syncs their
// folders. Returns -1 when all were renamed, else the number of the file
// whose rename failed (its failure on its file); the renames made before it
// are undone where the system can swap files, and every temporary is
// removed.
// It returns lostLockCommit, having renamed nothing, when a lock of the
// run was removed while the run held it (lostRunLock).
int commitStagedFiles(Transaction& transaction);
inline constexpr int lostLockCommit = -2;
// Whether every file could be renamed into place; -1 when all could, else
// the number of the first that could not. Then removes them all, as
// abandonStagedFiles does; lostLockCommit as the commit gives it.
int checkStagedFiles(Transaction& transaction);
// Removes every temporary file of the transaction in force that was not
// committed, and forgets its staged files.
void abandonStagedFiles();
// The same removal from a signal handler: only unlinks, nothing else.
void removeTemporariesNow();

// For the site's files and the commit: the table's folder of the walked
// folder, whose path for messages is the first length bytes of path (a
// folder staged before, its handle taking the place of the walk's, or a
// new one that takes over the walk's; -1 with errno when the table is
// full); walked's handle is then the table's, never to be closed by the
// caller. A new file staged in a folder of the table (-1 with errno when
// the table is full), the name it goes by, and its temporary, opened as
// every staged file's is: made 0600, then given the bits of the one
// permission rule (temporaryBits).
int stagedFolderOf(Transaction& transaction, WalkedPath& walked, const char* path, std::size_t length,
                   bool ofSite);
int stageFileIn(Transaction& transaction, int folder, const char* name, int tier, TextFile& file);
const char* stagedName(const Transaction& transaction, int number);
void openTemporary(Transaction& transaction, int number, const FileStatus& old, unsigned widest);
