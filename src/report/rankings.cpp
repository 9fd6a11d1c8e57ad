// The three ranking tables, by ID, by planets owned and by production.
#include "report/rankings.hpp"

#include "report/ranking_table.hpp"
#include "roster/standings.hpp"

namespace {

constexpr TableVariant byIdTable = {
    .rankingTitle = " Player Rankings by ID for ",
    .clearsScreen = true,
    .resetsBeforeLineEnds = false,
    .repeatsFirstFrameColor = false,
    .resetsAtEnd = false,
    .buildsRows = true,
};
constexpr TableVariant byPlanetsTable = {
    .rankingTitle = " Player Rankings by Planet Ownership for ",
    .clearsScreen = false,
    .resetsBeforeLineEnds = true,
    .repeatsFirstFrameColor = true,
    .resetsAtEnd = false,
    .buildsRows = false,
};
constexpr TableVariant byProductionTable = {
    .rankingTitle = " Player Rankings by Production Points ",
    .clearsScreen = false,
    .resetsBeforeLineEnds = true,
    .repeatsFirstFrameColor = false,
    .resetsAtEnd = true,
    .buildsRows = false,
};

} // namespace

void writeRankings(const Standings& ranking) {
    writeRankingTable(byIdTable, ranking.byId, ranking.count);
    writeRankingTable(byPlanetsTable, ranking.byPlanets, ranking.count);
    writeRankingTable(byProductionTable, ranking.byProduction, ranking.count);
}
