// What the page and the document show: the configuration's name and
// colours, the roster's title and totals, the run's ranking, and the
// history with this run's turn.
#pragma once

#include "config/rank_config.hpp"
#include "history/history_turn.hpp"
#include "roster/roster.hpp"
#include "roster/standings.hpp"

struct PageSource {
    const RankConfig& config;
    const Roster& roster;
    const Standings& standings;
    const HistoryState& history;
};
