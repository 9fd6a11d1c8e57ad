// Shared by the fuzz targets.
#include "fuzz_support.hpp"

#include "roster/player_table.hpp"

#include <unistd.h>

// Keeps the fuzzing process's state in function statics, built on the first call and reused
// afterwards; the folder comes first because the chdir needs its root.
const ScratchFolder& fuzzFolder() {
    static ScratchFolder folder;
    static FakeSystem fake;
    static bool entered = ::chdir(folder.root.c_str()) == 0;
    require(entered);
    return folder;
}

FuzzRun& fuzzRun() {
    static FuzzRun run;
    return run;
}

void makePreviousValuesCurrent(PlayerTable& playerTable) {
    for (int slot = 0; slot < playerTable.count; ++slot) {
        PlayerRecord& record = playerTable.slots[slot];
        record.productionCurrent = record.productionLast;
        record.planetsCurrent = record.planetsLast;
    }
}
