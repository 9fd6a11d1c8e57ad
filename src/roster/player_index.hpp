// The player index file: each empire's name and its values at the end of
// the previous run, three lines an empire, closed by a line "---".
#pragma once

#include "support/text.hpp"

// Loads the previous run's values from the file at indexPath into the
// player table. A missing file starts a new index; a file that cannot be
// read ends the run.
void loadPlayerIndex(const Text& indexPath);

// Rewrites the file at indexPath from the table's current values, replacing
// the old file only once the new one is complete. Ends the run when it cannot.
void savePlayerIndex(const Text& indexPath);
