// The web page, the JSON document and the history that --html, --json and
// --history ask for: files of the run's transaction like the reports,
// checked against the run's other files in the same way.
#pragma once

#include "io/text_file.hpp"

// Nothing published yet: the state of a new run.
void resetPublishState();

// Reads the history asked for, and settles this run's turn in it; ends the
// run when the file is not one this program wrote.
void readHistory();

// Opens the files asked for, right after the reports; ends the run when
// one names another file of the run or cannot be created.
void openPublishedFiles();

// Plans what the history will hold, from the run's ranking, for the index.
void planHistory();
// What the index's trailer says of the history this run writes, as
// planned; empty when the run writes none.
const Text& plannedHistoryLine();

// Writes and closes the files asked for; ends the run when one fails.
void writePublishedFiles();

// After the commit: says on standard error when the history's last turn was
// replaced by a listing that changed although its title did not.
void warnAboutReplacedTurn();
