// The table of at most 20 empires.
#include "roster/player_table.hpp"

// Blanks empire records; initPlayerTable does so for the whole slot array, whatever count held,
// and then sets count to 0.
void emptySlot(PlayerRecord& record) {
    record.id = 0;
    clearText(record.name);
    record.productionCurrent = 0;
    record.productionLast = 0;
    record.planetsCurrent = 0;
    record.planetsLast = 0;
    record.alive = 1;
}

void initPlayerTable(PlayerTable& playerTable) {
    for (PlayerRecord& record : playerTable.slots) {
        emptySlot(record);
    }
    playerTable.count = 0;
}
