// The player index file: each empire's name and its values at the end of
// the previous run, three lines an empire, closed by a line "---", and a
// trailer after it that lets a re-run of the same listing show the same.
#pragma once

#include "io/stage/transaction.hpp"
#include "roster/roster.hpp"
#include "support/text.hpp"

// Loads the previous run's values from the file at indexPath into the
// roster's table, counting them in loadedCount, and its trailer. A missing
// file starts a new index; a file that cannot be read ends the run.
void loadPlayerIndex(const Text& indexPath, Roster& roster);
// The bytes of the index the last load read, every one of them (its end
// read, and no more than an index may hold): true with them in bytes and
// length, valid until the next load; false when that load read no file or
// not all of it.
bool loadedIndexBytes(const char*& bytes, long long& length);

// Announces the rewrite ("Writing <indexPath>."), ends the run when sameAs
// names a file the index must not overwrite, then writes the file at
// indexPath from the table's current values as a file of the run's
// transaction, renamed into place only at the commit. Its trailer names the
// listing and carries historyLine, what the history will be (empty: none).
// Returns the fingerprint of the index it wrote.
std::uint64_t savePlayerIndex(const Text& indexPath, const Text* sameAs, const Roster& roster,
                              const Text& historyLine, Transaction& transaction);
