// What a framed table is drawn from: the few ways the three tables differ,
// and what all of them show.
#pragma once

#include "config/rank_config.hpp"
#include "roster/roster.hpp"
#include "roster/standings.hpp"

// What sets one of the three tables apart: its title and the few bytes of
// the ANSI file in which it differs from the others.
struct TableVariant {
    // Opens the third title line; the listing title follows it.
    const char* rankingTitle;
    // The first table clears the screen before it draws.
    bool clearsScreen;
    // Later tables reset the colours before the line ends that the
    // backdrop and shadow lines carry.
    bool resetsBeforeLineEnds;
    // The first title line writes the frame colour twice.
    bool repeatsFirstFrameColor;
    // The last table resets the colours once more at its very end.
    bool resetsAtEnd;
    // The first table builds the lines all three share (the rows among
    // them); the later ones write them again.
    bool buildsRows;
};

// What every table shows: the configuration's name and colours, the
// listing's title and the game's totals, and the ranked empires.
struct TableSource {
    const RankConfig& config;
    const Roster& roster;
    const Standings& standings;
};
