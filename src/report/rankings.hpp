// The three ranking tables, by ID, by planets owned and by production.
#pragma once

#include "report/ranking_table.hpp"
#include "roster/standings.hpp"

// The three tables: where each differs from the others.
inline constexpr TableVariant byIdTable = {
    .rankingTitle = " Player Rankings by ID for ",
    .clearsScreen = true,
    .resetsBeforeLineEnds = false,
    .repeatsFirstFrameColor = false,
    .resetsAtEnd = false,
    .buildsRows = true,
};
inline constexpr TableVariant byPlanetsTable = {
    .rankingTitle = " Player Rankings by Planet Ownership for ",
    .clearsScreen = false,
    .resetsBeforeLineEnds = true,
    .repeatsFirstFrameColor = true,
    .resetsAtEnd = false,
    .buildsRows = false,
};
inline constexpr TableVariant byProductionTable = {
    .rankingTitle = " Player Rankings by Production Points ",
    .clearsScreen = false,
    .resetsBeforeLineEnds = true,
    .repeatsFirstFrameColor = false,
    .resetsAtEnd = true,
    .buildsRows = false,
};

// Writes the three tables, each in its order from the run's ranking, to the
// open report files and the console.
void writeRankings(const Standings& standings, const RankConfig& rankConfig, const Roster& roster);
