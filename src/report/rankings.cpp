// The three ranking tables, by ID, by planets owned and by production.
#include "report/rankings.hpp"

#include "report/ranking_table.hpp"
#include "report/report_writer.hpp"
#include "roster/rank_order.hpp"

void writeRankings() {
    sortPlayers(RankOrder::byId);
    writeRankingTable(" Player Rankings by ID for ", 1);
    sortPlayers(RankOrder::byPlanets);
    writeRankingTable(" Player Rankings by Planet Ownership for ", 2);
    sortPlayers(RankOrder::byProduction);
    writeRankingTable(" Player Rankings by Production Points ", 3);
    closeFile(reportWriter.plainFile);
    closeFile(reportWriter.ansiFile);
}
