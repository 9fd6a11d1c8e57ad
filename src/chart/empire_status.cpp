// How each empire of the archive stands over the game.
#include "chart/empire_status.hpp"

#include "state/archive.hpp"

namespace {

// Folds the archive's rows, in turn order, into one status per empire, kept here for lookup by
// archive number. settleEmpireStatuses must run before empireStatus has an answer. Entries from
// archive.empires on are not reset.
EmpireStatus statuses[maxArchivedEmpires];

} // namespace

void settleEmpireStatuses(const TurnArchive& archive) {
    int lastHistoryTurn[maxArchivedEmpires];
    for (int empire = 0; empire < archive.empires; ++empire) {
        statuses[empire] = EmpireStatus{EmpireState::left, 0, 0, 0};
        lastHistoryTurn[empire] = 0;
    }
    for (int turn = 1; turn <= archive.turns; ++turn) {
        const ArchivedTurn& archived = archive.turnAt[turn];
        for (int i = archived.firstRow; i < archived.firstRow + archived.rowCount; ++i) {
            const ArchivedRow& row = archive.rows[i];
            EmpireStatus& status = statuses[row.empire];
            // A row marked left counts as no row, so lastTurn stays put.
            if (row.left) {
                continue;
            }
            status.firstTurn = status.firstTurn == 0 ? archived.shown : status.firstTurn;
            status.lastTurn = archived.shown;
            // An alive row clears the date: dead in 5, alive in 6, dead in 7 and 8 gives 7.
            status.deadSince = row.alive ? 0 : status.deadSince == 0 ? archived.shown : status.deadSince;
            // The archive's own number, comparable with archive.turns; the shown one may differ.
            lastHistoryTurn[row.empire] = turn;
        }
    }
    for (int empire = 0; empire < archive.empires; ++empire) {
        EmpireStatus& status = statuses[empire];
        bool listed = lastHistoryTurn[empire] == archive.turns;
        // Death goes first: an empire dead in its last row stays dead once unlisted.
        status.state = status.deadSince != 0 ? EmpireState::dead
                       : listed              ? EmpireState::alive
                                             : EmpireState::left;
    }
}

const EmpireStatus& empireStatus(int empire) {
    return statuses[empire];
}
