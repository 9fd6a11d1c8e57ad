// This run's listing against the one the last run read, by the game's turn
// in their titles (the index's trailer keeps the last one's): a new turn,
// the same turn again (a re-run, or a corrected listing), or an older one.
#pragma once

#include "roster/roster.hpp"
#include "support/text.hpp"

#include <cstdint>

// unknown: no turn to go by (a title without a turn number, another game's
// title, an index without the trailer's turn line).
enum class TurnAgainstLast : std::uint8_t { unknown, newer, same, older };

TurnAgainstLast turnAgainstLast(const Roster& roster);

// Puts the roster back as it was before the last run merged its listing:
// the empires that run had loaded, with the last values it showed. Merging
// a listing of the same turn then gives what that run would have given.
void restoreBeforeLastRun(Roster& roster);

// Ends the run before anything changes: the listing is of an older turn of
// the game than the last run's.
[[noreturn]] void stopOlderTurn(const Text& listingPath, const Roster& roster);
