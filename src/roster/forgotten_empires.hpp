// Empires the operator drops from the index (--forget=NAME): one that left
// the game, or a name the game changed. Each leaves the index, and so this
// run's tables, before the listing is merged; the history keeps its rows.
#pragma once

#include "roster/roster.hpp"
#include "support/text.hpp"

// Drops each named empire (the name as the index holds it, trailing
// blanks optional) from the roster the index loaded, with its values in
// the index's trailer. Ends the run when the index holds no such empire,
// naming those it holds.
void forgetEmpires(const Text* names, int count, const Text& indexPath, Roster& roster);

// After the listing is merged: says on standard error of each forgotten
// empire that the listing still holds that it came back as new.
void warnAboutReturnedEmpires(const Text* names, int count, const Text& listingPath, const Roster& roster);
