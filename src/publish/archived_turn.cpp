// A past turn of the archive as the run of that turn saw it.
#include "publish/turn_archive.hpp"

#include "support/code_page.hpp"
#include "support/game_turn.hpp"

namespace {

// Planets as the table holds them (16 bits): a history edited by hand may
// hold more, which the table shows as its highest value.
std::int16_t tablePlanets(std::int32_t planets) {
    return static_cast<std::int16_t>(planets > INT16_MAX   ? INT16_MAX
                                     : planets < INT16_MIN ? INT16_MIN
                                                           : planets);
}

// Each archived empire's name as the table holds it (code page 437),
// converted once per run when a past turn first needs it; and the row each
// empire has in the turn before the one taken, -1 for none.
struct PastTurnParts {
    Text names[maxArchivedEmpires];
    bool converted[maxArchivedEmpires];
    int rowBefore[maxArchivedEmpires];
};
PastTurnParts parts;

const Text& tableName(int empire) {
    if (!parts.converted[empire]) {
        const HistoryField& name = archive.names[empire];
        Text& converted = parts.names[empire];
        converted.length = fromShownUtf8(name.bytes, name.length, converted.bytes, maxText);
        parts.converted[empire] = true;
    }
    return parts.names[empire];
}

void markRowsBefore(const ArchivedTurn* before, int row) {
    for (int i = 0; before != nullptr && i < before->rowCount; ++i) {
        parts.rowBefore[archive.rows[before->firstRow + i].empire] = row < 0 ? -1 : before->firstRow + i;
    }
}

} // namespace

void startPastTurns() {
    for (int empire = 0; empire < maxArchivedEmpires; ++empire) {
        parts.converted[empire] = false;
        parts.rowBefore[empire] = -1;
    }
}

void archivedTurn(int turn, Roster& roster, Standings& standings, int (&empires)[maxPlayers]) {
    const ArchivedTurn& shown = archive.turnAt[turn];
    const ArchivedTurn* before = turn > 1 ? &archive.turnAt[turn - 1] : nullptr;
    PlayerTable& table = roster.playerTable;
    initPlayerTable(table);
    for (bool& without : roster.withoutRow) {
        without = false;
    }
    int loaded = 0;
    markRowsBefore(before, 0);
    // The empires of the turn before first, as a run finds them in its index.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < shown.rowCount && table.count < maxPlayers; ++i) {
            const ArchivedRow& row = archive.rows[shown.firstRow + i];
            int last = parts.rowBefore[row.empire];
            if ((last >= 0) != (pass == 0)) {
                continue;
            }
            PlayerRecord& record = table.slots[table.count];
            record.id = row.id;
            record.name = tableName(row.empire);
            record.planetsCurrent = tablePlanets(row.planets);
            record.productionCurrent = row.production;
            record.planetsLast = tablePlanets(last >= 0 ? archive.rows[last].planets : row.planets);
            record.productionLast = last >= 0 ? archive.rows[last].production : row.production;
            record.alive = row.alive ? 1 : 0;
            roster.withoutRow[table.count] = row.left;
            empires[table.count++] = row.empire;
        }
        loaded = pass == 0 ? table.count : loaded;
    }
    markRowsBefore(before, -1);
    roster.listingTitle = shown.title;
    roster.gameTurn = gameTurnOf(shown.title.bytes, shown.title.length);
    roster.titleRest = titleRestFingerprint(shown.title.bytes, shown.title.length);
    roster.listingFingerprint = ListingFingerprint{false, 0};
    roster.loadedCount = loaded;
    roster.indexExisted = true;
    roster.trailer = IndexTrailer{};
    computeTotals(roster);
    standings = rankStandings(roster);
}
