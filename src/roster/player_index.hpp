// The player index file: each empire's name and its values at the end of
// the previous run, three lines an empire, closed by a line "---".
#pragma once

// Loads the previous run's values into the player table. A missing file
// starts a new index; a file that cannot be read ends the run.
void loadPlayerIndex();

// Rewrites the file from the table's current values, replacing the old
// file only once the new one is complete. Ends the run when it cannot.
void savePlayerIndex();
