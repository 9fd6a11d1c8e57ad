// When each turn of the site was first published, and corrected: a small
// record of the site's own (".stelvix-times"), written with its pages in
// the run's transaction, so that a feed entry keeps its turn's time from
// run to run and a correction shows as such.
#pragma once

#include "io/stage/staged_site.hpp"

// The record's name in the site's folder.
inline constexpr char turnTimesName[] = ".stelvix-times";

// A turn's times, in seconds since 1970; corrected is -1 for a turn never
// corrected.
struct TurnTimes {
    long long published;
    long long corrected;
};

// Reads the site's record; one that is not there (or not one this program
// wrote, or cannot be read) holds no turn, and a line it cannot read is
// left out.
void readTurnTimes(StagedSite& site);
// Keeps the times of the turns that have a page (count of them, rising),
// those the record lacks published at madeAt; this run's turn corrected at
// madeAt when the run corrects it.
void settleTurnTimes(const int* turns, int count, int thisTurn, bool correcting, long long madeAt);
// The times of a turn that has a page.
TurnTimes timesOfTurn(int turn);
// Stages the record with the settled times, in that tier; false when the
// site's file failed.
bool writeTurnTimes(StagedSite& site, int tier);
