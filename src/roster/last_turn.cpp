// This run's turn against the last run's.
#include "roster/last_turn.hpp"

#include "io/proc/abort_run.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"

// Orders this run's turn against the trailer's, and acts on the result by rolling the roster back
// or ending the run. The index must be loaded first, since the trailer supplies the earlier turn.
// Turns are compared only when the rest of both titles has the same fingerprint.
TurnAgainstLast turnAgainstLast(const Roster& roster) {
    const IndexTrailer& trailer = roster.trailer;
    int turn = roster.gameTurn;
    if (!trailer.present || !trailer.hasTurn || turn < 0 || trailer.titleRest != roster.titleRest) {
        return TurnAgainstLast::unknown;
    }
    return turn > trailer.turn    ? TurnAgainstLast::newer
           : turn == trailer.turn ? TurnAgainstLast::same
                                  : TurnAgainstLast::older;
}

// Needs a trailer whose turn line was accepted, as loadedCount comes from it, and must run before
// rows are merged because it zeroes the current values.
void restoreBeforeLastRun(Roster& roster) {
    const IndexTrailer& trailer = roster.trailer;
    PlayerTable& table = roster.playerTable;
    for (int slot = 0; slot < maxPlayers; ++slot) {
        PlayerRecord& record = table.slots[slot];
        record.id = 0;
        record.productionCurrent = 0;
        record.planetsCurrent = 0;
        record.alive = 1;
        // Slots below loadedCount keep their names. If the last run loaded 11 empires and wrote
        // 12, slot 11 is emptied.
        if (slot < trailer.loadedCount) {
            record.productionLast = trailer.productionLast[slot];
            record.planetsLast = trailer.planetsLast[slot];
        } else {
            clearText(record.name);
            record.productionLast = 0;
            record.planetsLast = 0;
        }
    }
    table.count = static_cast<std::uint8_t>(trailer.loadedCount);
    roster.loadedCount = trailer.loadedCount;
}

void stopOlderTurn(const Text& listingPath, const Roster& roster) {
    Text rest = textOf("turn ");
    appendNumber(rest, roster.gameTurn, 0);
    appendLiteral(rest, " is older than turn ");
    appendNumber(rest, roster.trailer.turn, 0);
    appendLiteral(rest, ", which the last run read; nothing changed (--undo takes that run back)");
    stopReadingListing(listingPath, joinReason(listingPath, rest));
}
