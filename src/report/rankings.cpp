// The three ranking tables, by ID, by planets owned and by production.
#include "report/rankings.hpp"

#include "report/ranking_table.hpp"
#include "roster/standings.hpp"

void writeRankings(const Standings& ranking) {
    writeRankingTable(byIdTable, ranking.byId, ranking.count);
    writeRankingTable(byPlanetsTable, ranking.byPlanets, ranking.count);
    writeRankingTable(byProductionTable, ranking.byProduction, ranking.count);
}
