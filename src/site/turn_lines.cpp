// What the list of turns says of a past turn, from the archive's places.
#include "site/turn_lines.hpp"

#include "chart/turn_archive.hpp"

#include <cstdint>
#include <initializer_list>

namespace {

// The archive's places of a turn's rows (by planets with ties in row order,
// by production with ties in planet order) are the tables' (by ID, then the
// same) when the rows come in rising ID order and their planets fit the
// table's 16 bits.
bool placedAsTables(const ArchivedTurn& turn) {
    for (int i = 0; i < turn.rowCount; ++i) {
        const ArchivedRow& row = archive.rows[turn.firstRow + i];
        if ((i > 0 && row.id <= archive.rows[turn.firstRow + i - 1].id) || row.planets > INT16_MAX ||
            row.planets < INT16_MIN) {
            return false;
        }
    }
    return true;
}

// The places by last turn's values, among the rows that were there last
// turn (lastRow of each, -1 for a new one): each one's place in the turn
// before, counted among them alone. Among all of that turn's rows, the
// order is the one a ranking of them alone gives, ties and all.
void lastPlaces(const ArchivedTurn& turn, const ArchivedTurn& before, const int* lastRow,
                std::uint8_t* lastPlanets, std::uint8_t* lastProduction) {
    int known = 0;
    for (int i = 0; i < turn.rowCount; ++i) {
        known += lastRow[i] >= 0 ? 1 : 0;
    }
    for (int i = 0; i < turn.rowCount; ++i) {
        if (lastRow[i] < 0) {
            continue;
        }
        const ArchivedRow& last = archive.rows[lastRow[i]];
        int planets = last.planetRank;
        int production = last.productionRank;
        if (known < before.rowCount) {
            planets = 1;
            production = 1;
            for (int j = 0; j < turn.rowCount; ++j) {
                const ArchivedRow* other = lastRow[j] >= 0 ? &archive.rows[lastRow[j]] : nullptr;
                planets += other != nullptr && other->planetRank < last.planetRank ? 1 : 0;
                production += other != nullptr && other->productionRank < last.productionRank ? 1 : 0;
            }
        }
        lastPlanets[i] = static_cast<std::uint8_t>(planets);
        lastProduction[i] = static_cast<std::uint8_t>(production);
    }
}

// The biggest move of the turn's rows, as summarizeTurn finds it: the
// ranking by planets first, then by production, rows in ID order, a move
// taken only when larger than the one found.
void findMover(const ArchivedTurn& turn, const int* lastRow, const std::uint8_t* lastPlanets,
               const std::uint8_t* lastProduction, TurnLine& line) {
    int largest = 0;
    for (bool planets : {true, false}) {
        for (int i = 0; i < turn.rowCount; ++i) {
            const ArchivedRow& row = archive.rows[turn.firstRow + i];
            if (lastRow[i] < 0 || row.left) {
                continue;
            }
            int moved = planets ? lastPlanets[i] - row.planetRank : lastProduction[i] - row.productionRank;
            int size = moved < 0 ? -moved : moved;
            if (size > largest) {
                largest = size;
                line.mover = &archivedTableName(row.empire);
                line.moved = moved;
                line.moverByPlanets = planets;
            }
        }
    }
}

} // namespace

bool archivedTurnLine(int turn, TurnLine& line) {
    const ArchivedTurn none{};
    const ArchivedTurn& shown = archive.turnAt[turn];
    const ArchivedTurn& before = turn > 1 ? archive.turnAt[turn - 1] : none;
    if (shown.rowCount > maxPlayers || !placedAsTables(shown) || !placedAsTables(before)) {
        return false;
    }
    int lastRow[maxTurnRows];
    archivedRowsBefore(turn, lastRow);
    for (int i = 0; i < shown.rowCount; ++i) {
        if (lastRow[i] >= 0 && archive.rows[lastRow[i]].id != archive.rows[shown.firstRow + i].id) {
            return false;
        }
    }
    std::uint8_t lastPlanets[maxPlayers];
    std::uint8_t lastProduction[maxPlayers];
    lastPlaces(shown, before, lastRow, lastPlanets, lastProduction);
    line = TurnLine{};
    int leaderPlace = 0;
    for (int i = 0; i < shown.rowCount; ++i) {
        const ArchivedRow& row = archive.rows[shown.firstRow + i];
        if (!row.left && (leaderPlace == 0 || row.planetRank < leaderPlace)) {
            leaderPlace = row.planetRank;
            line.leader = &archivedTableName(row.empire);
            line.leaderPlanets = row.planets;
        }
        if (lastRow[i] >= 0 && !row.alive && archive.rows[lastRow[i]].planets > 0) {
            line.eliminated[line.eliminatedCount++] = &archivedTableName(row.empire);
        }
    }
    findMover(shown, lastRow, lastPlanets, lastProduction, line);
    return true;
}
