// The web page, the JSON document and the history that --html, --json and
// --history ask for: files of the run's transaction like the reports,
// checked against the run's other files in the same way.
#pragma once

#include "history/written_history.hpp"
#include "state/run_state.hpp"
#include "support/text.hpp"

// Reads the history asked for into the run's, and settles this run's turn
// in it; ends the run when the file is not one this program wrote.
void readHistory(RunState& run);

// What the history will be once this run commits it (the index's trailer
// says so): its size, its fingerprint and where this turn starts, from the
// run's ranking; not present when the run writes no history.
WrittenHistory planHistory(const RunState& run);

// Opens the files asked for, right after the reports; ends the run when
// one names another file of the run or cannot be created.
void openPublishedFiles(RunState& run);

// Writes and closes the files asked for; ends the run when one fails.
void writePublishedFiles(RunState& run);

// After the commit: says on standard error when this run's listing
// corrected the last run's turn ("turn 53 corrected").
void warnAboutCorrectedTurn(const RunState& run);
