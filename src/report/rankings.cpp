// The three ranking tables, by ID, by planets owned and by production.
#include "report/rankings.hpp"

#include "report/ranking_table.hpp"
#include "roster/standings.hpp"

void writeRankings(const Standings& standings, const RankConfig& rankConfig, const Roster& roster) {
    TableSource source{rankConfig, roster, standings};
    writeRankingTable(byIdTable, source, standings.byId);
    writeRankingTable(byPlanetsTable, source, standings.byPlanets);
    writeRankingTable(byProductionTable, source, standings.byProduction);
}
