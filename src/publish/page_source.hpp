// What the page and the document show: the configuration's name and
// colours, the roster's title and totals, the run's ranking, and the
// history with this run's turn.
#pragma once

#include "config/rank_config.hpp"
#include "history/history_turn.hpp"
#include "roster/roster.hpp"
#include "roster/standings.hpp"

struct SiteLinks;

struct PageSource {
    const RankConfig& config;
    const Roster& roster;
    const Standings& standings;
    const HistoryState& history;
    // For a page of the site: its navigation and news; nullptr for the
    // page --html writes.
    const SiteLinks* site = nullptr;
};

// The turn this run shows: the game's own from the listing's title, else
// this run's turn in the history; -1 for none.
inline int shownTurn(const PageSource& source) {
    int game = source.roster.gameTurn;
    return game >= 0 ? game : source.history.turn.turn > 0 ? source.history.turn.turn : -1;
}
