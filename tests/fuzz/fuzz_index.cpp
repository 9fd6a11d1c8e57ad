// Fuzzes the player index loader; whatever loads must save and load again
// to the same table.
#include "fuzz_support.hpp"

#include "io/stage/transaction.hpp"

#include "config/rank_config.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"

namespace {

// Starts from a fresh roster, so that nothing of an earlier input or of the first load can make
// the second one look right.
void load() {
    FuzzRun& run = fuzzRun();
    run.roster = Roster{};
    initPlayerTable(run.roster.playerTable);
    loadPlayerIndex(run.rankConfig.indexPath, run.roster);
}

void saveLoaded() {
    FuzzRun& run = fuzzRun();
    // The loaded figures sit in the last-turn fields that the final check compares, so they are
    // made current here for the save to carry them.
    makePreviousValuesCurrent(run.roster.playerTable);
    run.roster.listingFingerprint.known = false;
    startTransaction(run.transaction, false);
    savePlayerIndex(run.rankConfig.indexPath, nullptr, run.roster, Text{}, run.transaction);
    // Must come before the second load, which reads the saved file back from the same path.
    commitStagedFiles(run.transaction);
}

// Kept apart from the run's roster, which the second load resets.
PlayerTable firstLoad;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ScratchFolder& folder = fuzzFolder();
    folder.write("fuzz.idx", bytesOf(data, size));
    startModules();
    std::string console;
    fuzzRun().rankConfig.indexPath = textOf("fuzz.idx");
    const PlayerTable& playerTable = fuzzRun().roster.playerTable;
    int status = callModule(load, console);
    // 1 means the loader refused the input, which is a fair end; any other outcome but -1 fails.
    require(status == -1 || status == 1);
    if (status == -1) {
        firstLoad = playerTable;
        // From here a stop is a failure: what loaded once must save, and the saved file must load.
        require(callModule(saveLoaded, console) == -1);
        require(callModule(load, console) == -1);
        // Equal counts come first, since the loop then compares slot by slot and so also holds the
        // order fixed.
        require(playerTable.count == firstLoad.count);
        for (int slot = 0; slot < playerTable.count; ++slot) {
            const PlayerRecord& again = playerTable.slots[slot];
            const PlayerRecord& first = firstLoad.slots[slot];
            require(textEquals(again.name, first.name));
            require(again.productionLast == first.productionLast);
            require(again.planetsLast == first.planetsLast);
        }
    }
    return 0;
}
