// --undo, and the record of every other run that makes it possible: the
// index and the history put back as they were before the last run that
// changed them, one step, through the run's transaction.
#pragma once

#include "history/written_history.hpp"
#include "state/run_state.hpp"

#include <cstdint>

// The undo record's path beside the index, for the run's files; empty when
// the index's path leaves no room for it.
void nameUndoRecord(RunState& run);

// Stages this run's record beside the index: the index as it is before the
// commit, the fingerprint of the index this run wrote, and what the run
// does to the history (planned). Ends the run when it cannot be written.
void writeUndoRecordOfRun(RunState& run, std::uint64_t indexWritten, const WrittenHistory& planned);

// The whole --undo run, once the locks are taken and the files identified;
// ends the process.
[[noreturn]] void runUndo(RunState& run);
