// --site=DIR: the players' site, written in the run's transaction with
// the history it is built from.
#pragma once

#include "state/run_state.hpp"

// Ends the run, before anything changes, when --site is given without
// --history.
void requireHistoryForSite(const RunState& run);
// Ends the run, before anything changes, when --site-url gives no address
// a site can be served at, or is given without --site.
void requireSiteAddress(const RunState& run);
// The absolute address of this run's turn page on the site ("https://
// example.org/game/turn-53.html"); empty without --site-url, or when the
// run writes no site.
Text turnPageAddress(const RunState& run);
// Whether this run writes the site: --site, and a turn for it.
bool writingSite(const RunState& run);
// Opens the site's folder and has the reports copied for it.
void openSite(RunState& run);
// Writes every page and feed of this turn into the site.
void writeSite(RunState& run);
