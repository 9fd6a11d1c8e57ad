// The archive of the game's turns, gathered in one reading of the history.
#include "chart/turn_archive.hpp"

#include "chart/chart_data.hpp"
#include "chart/chart_gathering.hpp"
#include "chart/empire_status.hpp"
#include "support/code_page.hpp"
#include "support/copy.hpp"
#include "support/game_turn.hpp"

#include <cstring>

namespace {

// The archived names as the tables hold them (code page 437), each
// converted once a run, as the past turns' tables are built again and
// again: the first known of the archive's names.
struct TableNames {
    int known;
    Text names[maxArchivedEmpires];
};
TableNames tableNames;

const Text& tableNameOf(int empire) {
    while (tableNames.known <= empire) {
        const HistoryField& name = archive.names[tableNames.known];
        Text& converted = tableNames.names[tableNames.known++];
        converted.length = fromShownUtf8(name.bytes, name.length, converted.bytes, maxText);
    }
    return tableNames.names[empire];
}

// The archived empire of that name (UTF-8 as the history holds it), or -1.
int empireOfName(const char* bytes, int length) {
    for (int empire = 0; empire < archive.empires; ++empire) {
        const HistoryField& name = archive.names[empire];
        if (name.length == length && std::memcmp(name.bytes, bytes, static_cast<std::size_t>(length)) == 0) {
            return empire;
        }
    }
    return -1;
}

// The same, added when it is new; -1 when the archive is full.
int empireNamed(const char* bytes, int length) {
    int known = empireOfName(bytes, length);
    if (known >= 0 || archive.empires == maxArchivedEmpires) {
        return known;
    }
    HistoryField& name = archive.names[archive.empires];
    copyBytes(name.bytes, bytes, length);
    name.length = length;
    return archive.empires++;
}

// The places within a turn, as the charts give them.
void placeTurn(const ArchivedTurn& turn) {
    std::int32_t planets[maxTurnRows];
    std::int32_t production[maxTurnRows];
    std::uint8_t planetPlace[maxTurnRows];
    std::uint8_t productionPlace[maxTurnRows];
    ArchivedRow* row = archive.rows + turn.firstRow;
    for (int i = 0; i < turn.rowCount; ++i) {
        planets[i] = row[i].planets;
        production[i] = row[i].production;
    }
    placeTurnRows(planets, production, turn.rowCount, planetPlace, productionPlace);
    for (int i = 0; i < turn.rowCount; ++i) {
        row[i].planetRank = planetPlace[i];
        row[i].productionRank = productionPlace[i];
    }
}

// What the open turn left out is now the archive's; a new turn opens with
// nothing left out.
void closeOpenTurn() {
    ArchiveGathering& gathering = archive.gathering;
    gathering.full = gathering.full || gathering.openFull;
    gathering.inexact = gathering.inexact || gathering.openInexact;
    gathering.openFull = false;
    gathering.openInexact = false;
}

// Opens turn, and the turns between the open one and it; a title from the
// history is kept in code page 437, and the archive holds it exactly only
// when it converts back to the same bytes.
void openTurn(int turn, const char* title, int titleLength, bool fromHistory) {
    ArchiveGathering& gathering = archive.gathering;
    closeOpenTurn();
    gathering.empiresBefore = archive.empires;
    while (archive.turns < turn) {
        ArchivedTurn& next = archive.turnAt[++archive.turns];
        next.firstRow = archive.rowCount;
        next.rowCount = 0;
        next.shown = archive.turns;
        next.title.length = 0;
    }
    ArchivedTurn& opened = archive.turnAt[turn];
    opened.shown = shownTurnOf(turn, title, titleLength);
    opened.title.length =
        fromHistory ? fromShownUtf8(title, titleLength, opened.title.bytes, maxText) : titleLength;
    if (!fromHistory) {
        copyBytes(opened.title.bytes, title, titleLength);
    } else {
        char back[historyFieldCapacity];
        int length = toShownUtf8(opened.title.bytes, opened.title.length, back, historyFieldCapacity);
        gathering.openInexact =
            length != titleLength || std::memcmp(back, title, static_cast<std::size_t>(length)) != 0;
    }
    gathering.open = turn;
}

// Adds a row to the open turn; false when the archive has no room for it.
// A turn's rows past maxTurnRows are left out, as the charts leave them.
bool addRow(const char* name, int nameLength, int id, bool alive, bool left, std::int32_t planets,
            std::int32_t production) {
    ArchivedTurn& turn = archive.turnAt[archive.gathering.open];
    int empire = empireNamed(name, nameLength);
    if (empire < 0 || archive.rowCount == maxArchivedRows) {
        archive.gathering.openFull = true;
        return false;
    }
    if (turn.rowCount == maxTurnRows) {
        archive.gathering.openInexact = true;
        return true;
    }
    ArchivedRow& row = archive.rows[archive.rowCount++];
    row.empire = static_cast<std::uint8_t>(empire);
    row.id = static_cast<std::uint8_t>(id);
    row.alive = alive;
    row.left = left;
    row.planets = planets;
    row.production = production;
    ++turn.rowCount;
    return true;
}

// The open turn undone: the history's last turn, which this run's replaces.
void dropOpenTurn() {
    ArchiveGathering& gathering = archive.gathering;
    archive.rowCount = archive.turnAt[gathering.open].firstRow;
    archive.turns = gathering.open - 1;
    archive.empires = gathering.empiresBefore;
    tableNames.known = tableNames.known < archive.empires ? tableNames.known : archive.empires;
    gathering.openFull = false;
    gathering.openInexact = false;
    gathering.open = archive.turns;
}

// Planets as the table holds them (16 bits): a history edited by hand may
// hold more, which the table shows as its highest value.
std::int16_t tablePlanets(std::int32_t planets) {
    return static_cast<std::int16_t>(planets > INT16_MAX   ? INT16_MAX
                                     : planets < INT16_MIN ? INT16_MIN
                                                           : planets);
}

// The empires of an archived turn's rows; returns their count.
int keysOf(const ArchivedTurn& turn, EmpireKey* keys) {
    for (int i = 0; i < turn.rowCount; ++i) {
        keys[i] = EmpireKey{archive.rows[turn.firstRow + i].empire, archive.rows[turn.firstRow + i].id};
    }
    return turn.rowCount;
}

// Whether an archived turn's rows are the empires of the turn before's, in
// the same order: then each pairs with the row at its own place.
bool sameRowsAsBefore(const ArchivedTurn& shown, const ArchivedTurn& before) {
    if (shown.rowCount != before.rowCount) {
        return false;
    }
    for (int i = 0; i < shown.rowCount; ++i) {
        const ArchivedRow& row = archive.rows[shown.firstRow + i];
        const ArchivedRow& last = archive.rows[before.firstRow + i];
        if (row.empire != last.empire || row.id != last.id) {
            return false;
        }
    }
    return true;
}

} // namespace

void archivedRowsBefore(int turn, int* lastRow) {
    const ArchivedTurn none{};
    const ArchivedTurn& before = turn > 1 ? archive.turnAt[turn - 1] : none;
    const ArchivedTurn& shown = archive.turnAt[turn];
    if (sameRowsAsBefore(shown, before)) {
        for (int i = 0; i < shown.rowCount; ++i) {
            lastRow[i] = before.firstRow + i;
        }
        return;
    }
    // Set whole, though only the rows are used: an optimiser cannot always
    // see that.
    EmpireKey shownKeys[maxTurnRows] = {};
    EmpireKey beforeKeys[maxTurnRows] = {};
    int count = keysOf(archive.turnAt[turn], shownKeys);
    pairRows(shownKeys, count, beforeKeys, keysOf(before, beforeKeys), lastRow);
    for (int i = 0; i < count; ++i) {
        lastRow[i] = lastRow[i] >= 0 ? before.firstRow + lastRow[i] : -1;
    }
}

const Text& archivedTableName(int empire) {
    return tableNameOf(empire);
}

void startArchive() {
    archive.turns = 0;
    archive.rowCount = 0;
    archive.empires = 0;
    archive.gathering = ArchiveGathering{};
    tableNames.known = 0;
}

void archiveHistoryRow(const HistoryRow& row, void* /*context*/) {
    ArchiveGathering& gathering = archive.gathering;
    if (gathering.openFull || row.turn < gathering.open) {
        return;
    }
    if (row.turn > maxArchivedTurns) {
        gathering.openFull = true;
        return;
    }
    if (row.turn != gathering.open) {
        if (gathering.open > 0) {
            placeTurn(archive.turnAt[gathering.open]);
        }
        openTurn(row.turn, row.title.bytes, row.title.length, true);
    }
    // The history keeps an empire without a row as its run ranked it: ID 0,
    // alive, with nothing.
    bool left = row.id == 0 && row.alive && row.planets == 0 && row.production == 0;
    addRow(row.name.bytes, row.name.length, row.id, row.alive, left, row.planets, row.production);
}

void settleArchive(const HistoryTurn& turn) {
    ArchiveGathering& gathering = archive.gathering;
    if (gathering.open > 0 && gathering.open == turn.turn) {
        dropOpenTurn();
    } else if (gathering.open > 0) {
        placeTurn(archive.turnAt[gathering.open]);
    }
    closeOpenTurn();
    gathering.historyTurns = archive.turns;
}

ArchiveRead finishArchive(const HistoryState& history, const Standings& standings, const Text& listingTitle) {
    int runTurn = history.turn.turn;
    if (runTurn > maxArchivedTurns || archive.gathering.full) {
        return ArchiveRead::tooLong;
    }
    openTurn(runTurn, listingTitle.bytes, listingTitle.length, false);
    for (int i = 0; i < standings.count; ++i) {
        int slot = standings.byId[i];
        const PlayerRecord& record = standings.empires[slot];
        char name[historyFieldCapacity];
        int length = toShownUtf8(record.name.bytes, lengthWithoutTrailingBlanks(record.name), name,
                                 historyFieldCapacity);
        if (!addRow(name, length, record.id, record.alive != 0, standings.left[slot], record.planetsCurrent,
                    record.productionCurrent)) {
            return ArchiveRead::tooLong;
        }
        ArchivedRow& row = archive.rows[archive.rowCount - 1];
        row.planetRank = standings.planetsRank[slot];
        row.productionRank = standings.productionRank[slot];
    }
    settleEmpireStatuses(archive);
    return ArchiveRead::whole;
}

bool replayHistoryRows(const HistoryState& history, RowVisit visit, void* context) {
    const ArchiveGathering& gathering = archive.gathering;
    if (gathering.full || gathering.inexact) {
        return revisitHistory(history.kept, history.turn.chartedEnd, visit, context);
    }
    HistoryRow row;
    for (int turn = 1; turn <= gathering.historyTurns; ++turn) {
        const ArchivedTurn& archived = archive.turnAt[turn];
        row.turn = turn;
        row.title.length =
            toShownUtf8(archived.title.bytes, archived.title.length, row.title.bytes, historyFieldCapacity);
        for (int i = 0; i < archived.rowCount; ++i) {
            const ArchivedRow& kept = archive.rows[archived.firstRow + i];
            row.id = kept.id;
            row.name = archive.names[kept.empire];
            row.alive = kept.alive;
            row.planets = kept.planets;
            row.production = kept.production;
            visit(row, context);
        }
    }
    return true;
}

void archivedEmpiresOf(const Standings& standings, int (&empires)[maxPlayers]) {
    for (int slot = 0; slot < standings.count; ++slot) {
        const Text& name = standings.empires[slot].name;
        char shown[historyFieldCapacity];
        int length = toShownUtf8(name.bytes, lengthWithoutTrailingBlanks(name), shown, historyFieldCapacity);
        empires[slot] = empireOfName(shown, length);
    }
}

void archivedTurn(int turn, Roster& roster, Standings& standings, int (&empires)[maxPlayers]) {
    const ArchivedTurn& shown = archive.turnAt[turn];
    int lastRow[maxTurnRows];
    archivedRowsBefore(turn, lastRow);
    PlayerTable& table = roster.playerTable;
    initPlayerTable(table);
    for (bool& without : roster.withoutRow) {
        without = false;
    }
    int loaded = 0;
    // The empires of the turn before first, as a run finds them in its index.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < shown.rowCount && table.count < maxPlayers; ++i) {
            const ArchivedRow& row = archive.rows[shown.firstRow + i];
            int last = lastRow[i];
            if ((last >= 0) != (pass == 0)) {
                continue;
            }
            PlayerRecord& record = table.slots[table.count];
            record.id = row.id;
            const Text& name = tableNameOf(row.empire);
            record.name.length = name.length;
            copyBytes(record.name.bytes, name.bytes, name.length);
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

void chartArchive(const int* empires, const int* ids, int count, int turn) {
    startCharts(turn, count);
    charts.marked = true;
    charts.own = -1;
    for (int i = 0; i < count; ++i) {
        charts.ids[i] = ids[i];
        charts.keys[i] = EmpireKey{empires[i], ids[i]};
        charts.names[i].length = 0;
        if (empires[i] >= 0) {
            charts.names[i] = archive.names[empires[i]];
        }
    }
    int label = 0;
    for (int t = 1; t <= turn; ++t) {
        const ArchivedTurn& archived = archive.turnAt[t];
        if (archived.rowCount == 0) {
            continue;
        }
        charts.shownTurn[pointOf(t)] = archived.shown;
        while (label < charts.labelCount && charts.labelled[label] < t) {
            ++label;
        }
        if (label < charts.labelCount && charts.labelled[label] == t) {
            HistoryField& title = charts.titles[label];
            title.length =
                toShownUtf8(archived.title.bytes, archived.title.length, title.bytes, historyFieldCapacity);
        }
        CourseRow rows[maxTurnRows];
        for (int i = 0; i < archived.rowCount; ++i) {
            const ArchivedRow& row = archive.rows[archived.firstRow + i];
            rows[i] = {{row.empire, row.id}, row.alive,      row.planets,
                       row.production,       row.planetRank, row.productionRank};
        }
        noteTurnCourses(t, rows, archived.rowCount);
    }
    settleCharts();
}

void chartStandings(const Standings& standings, const int (&slotEmpires)[maxPlayers], int turn) {
    int empires[maxPlayers];
    int ids[maxPlayers];
    for (int i = 0; i < standings.count; ++i) {
        int slot = standings.byId[i];
        empires[i] = slotEmpires[slot];
        ids[i] = standings.empires[slot].id;
    }
    chartArchive(empires, ids, standings.count, turn);
}

int archivedTurnShowing(int shown) {
    for (int turn = archive.turns; turn > 0; --turn) {
        // This run's turn has its page even with no empire ranked.
        bool rows = archive.turnAt[turn].rowCount > 0 || turn == archive.turns;
        if (rows && archive.turnAt[turn].shown == shown) {
            return turn;
        }
    }
    return 0;
}
