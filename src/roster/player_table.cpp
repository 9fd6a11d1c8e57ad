// The table of at most 20 empires.
#include "roster/player_table.hpp"

// Clears every slot, not just those in use, because keySlots reads the names of all maxPlayers
// slots.
void initPlayerTable(PlayerTable& playerTable) {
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
