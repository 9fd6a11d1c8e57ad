// The three ranking tables, by ID, by planets owned and by production.
#include "report/rankings.hpp"

#include "report/ranking_table.hpp"
#include "roster/rank_order.hpp"

namespace {

constexpr TableVariant byIdTable = {" Player Rankings by ID for ", true, false, false, false, true};
constexpr TableVariant byPlanetsTable = {
    " Player Rankings by Planet Ownership for ", false, true, true, false, false};
constexpr TableVariant byProductionTable = {
    " Player Rankings by Production Points ", false, true, false, true, false};

} // namespace

void writeRankings() {
    sortPlayers(RankOrder::byId);
    writeRankingTable(byIdTable);
    sortPlayers(RankOrder::byPlanets);
    writeRankingTable(byPlanetsTable);
    sortPlayers(RankOrder::byProduction);
    writeRankingTable(byProductionTable);
}
