// Fuzzes the score listing import.
#include "fuzz_support.hpp"

#include "config/rank_config.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"

namespace {

// Imports the input as a score listing into a freshly reset roster, computes the totals and then
// checks the table's bounds. Both paths come from the shared run; only the listing's is set here.
void import() {
    FuzzRun& run = fuzzRun();
    run.roster = Roster{};
    initPlayerTable(run.roster.playerTable);
    importScoreListing(run.rankConfig.listingPath, run.rankConfig.indexPath, run.roster);
    computeTotals(run.roster);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ScratchFolder& folder = fuzzFolder();
    folder.write("fuzz.lst", bytesOf(data, size));
    startModules();
    std::string console;
    fuzzRun().rankConfig.listingPath = textOf("fuzz.lst");
    const PlayerTable& playerTable = fuzzRun().roster.playerTable;
    int status = callModule(import, console);
    require(status == -1 || status == 1);
    // These limits are checked for either status, so an import that stops halfway must also leave
    // the table within them.
    require(playerTable.count <= 20);
    for (int slot = 0; slot < playerTable.count; ++slot) {
        require(playerTable.slots[slot].name.length <= 23);
    }
    return 0;
}
