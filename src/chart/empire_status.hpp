// How each empire of the archive of the turns stands over the game, for
// the site's list of empires and their pages: alive, dead since a turn, or
// gone from the listing after its last turn (it left the game).
#pragma once

#include "state/archive.hpp"

#include <cstdint>

enum class EmpireState : std::uint8_t { alive, dead, left };

// An archived empire over the game: the first and the last game turn of
// its rows in the listing (0 for none), and how it stands as of the
// archive's last turn: alive, dead since a turn (the first of its last
// dead rows), or left after its last turn.
struct EmpireStatus {
    EmpireState state;
    int firstTurn;
    int lastTurn;
    int deadSince;
};

// Settles every archived empire's status from the archive's rows, once
// the archive is whole (gatherArchive does).
void settleEmpireStatuses(const TurnArchive& archive);
// The status of an archived empire.
const EmpireStatus& empireStatus(int empire);
