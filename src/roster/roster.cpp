// The run's empires: the totals of their current values.
#include "roster/roster.hpp"

void computeTotals(Roster& roster) {
    roster.totalPlanets = 0;
    roster.totalProduction = 0;
    const PlayerTable& table = roster.playerTable;
    for (int slot = 0; slot < table.count; ++slot) {
        roster.totalPlanets += table.slots[slot].planetsCurrent;
        roster.totalProduction += table.slots[slot].productionCurrent;
    }
}
