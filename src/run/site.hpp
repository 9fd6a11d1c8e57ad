// --site=DIR: the players' site, written in the run's transaction with
// the history it is built from.
#pragma once

#include "run/run_state.hpp"

// Ends the run, before anything changes, when --site is given without
// --history.
void requireHistoryForSite(const RunState& run);
// Opens the site's folder and has the reports copied for it.
void openSite(RunState& run);
// Writes every page and feed of this turn into the site.
void writeSite(RunState& run);
