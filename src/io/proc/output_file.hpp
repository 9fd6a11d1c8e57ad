// One way to begin and to finish a file the run writes, each ending the
// run through the stop when it fails: the same-file refusal, a file that
// cannot be begun, a file that could not be written whole.
#pragma once

#include "io/stage/transaction.hpp"
#include "support/text.hpp"

// Begins a file of the run's transaction at path and returns its number.
// Ends the run with lead and the path (lead "Error opening " or "Error
// writing ") when sameAs names a file it must not overwrite, or when the
// file cannot be begun.
int beginOutput(Transaction& transaction, const Text& path, bool durable, const char* lead,
                const Text* sameAs);
// The same for a private file (beginPrivateStagedFile), like the staged
// file like.
int beginPrivateOutput(Transaction& transaction, const Text& path, bool durable, const char* lead,
                       const Text* sameAs, int like);

// Why file number failed with code: the folder that refused the run
// ("players.idx: cannot write in folder /srv/game: Permission denied"),
// else the file's own failure.
Text stagedFileFailureReason(const Transaction& transaction, int number, const Text& path, int code);

// The failure that file number met (a site's file's is on the buffer the
// site's files share).
int stagedFileFailure(const Transaction& transaction, int number);

// Commits the run's files, or, for a check run, sees that they could be
// committed and removes them. Ends the run with "Error writing <path>."
// for a file that could not be put in place, or with "Lost the lock on
// <lock>." when a lock of the run was removed while the run held it (its
// temporaries go, no file changed).
void commitOutputs(Transaction& transaction);

// Writes out and closes the file; ends the run with "Error writing <path>."
// when any of its operations failed.
void finishOutput(Transaction& transaction, int number, const Text& path);
