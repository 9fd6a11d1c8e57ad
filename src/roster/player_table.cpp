// The table of at most 20 empires and the totals of their current values.
#include "roster/player_table.hpp"

PlayerTable playerTable;
std::int64_t totalPlanets;
std::int64_t totalProduction;

void initPlayerTable() {
    for (PlayerRecord& record : playerTable.slots) {
        record.id = 0;
        clearText(record.name);
        record.productionCurrent = 0;
        record.productionLast = 0;
        record.planetsCurrent = 0;
        record.planetsLast = 0;
        record.alive = 1;
    }
    playerTable.count = 0;
}

void computeTotals() {
    totalPlanets = 0;
    totalProduction = 0;
    for (int slot = 0; slot < playerTable.count; ++slot) {
        totalPlanets += playerTable.slots[slot].planetsCurrent;
        totalProduction += playerTable.slots[slot].productionCurrent;
    }
}
