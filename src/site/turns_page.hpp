// The site's lists: of its turns' pages, newest first, each with its
// title, leader, biggest mover and who was eliminated; and of its empires'
// pages, by place, then the dead, then those who left.
#pragma once

#include "io/file/text_file.hpp"
#include "publish/page_source.hpp"

// What the list says of a turn's ranking: the leader by planets and its
// planets, the biggest mover, by how many places (up when positive) and in
// which ranking, and the eliminated in ID order; nullptr for none. The names
// are as the tables hold them.
struct TurnLine {
    const Text* leader;
    int leaderPlanets;
    const Text* mover;
    int moved;
    bool moverByPlanets;
    int eliminatedCount;
    const Text* eliminated[maxPlayers];
};
// The line of a turn's ranking (summarizeTurn), its names the ranking's own.
TurnLine turnLineOf(const Standings& standings);

// What the list says of a game turn that has a page: its title as the
// listing had it and the line of its ranking (nullptr for either when the
// site does not know them), and whether the turn was corrected.
struct ListedTurn {
    const Text* title;
    const TurnLine* line;
    bool corrected;
};
using ListedTurnOf = ListedTurn (*)(int turn, void* context);

void writeTurnsPage(TextFile& file, const PageSource& source, ListedTurnOf turnOf, void* context,
                    long long madeAt);

// An empire with a page: its ID and name, its slot in this turn's
// standings (-1 when this turn does not rank it, or ranks it only as one
// that left), and its empire in the archive of the turns (-1 for none).
struct ListedEmpire {
    int id;
    Text name;
    int slot;
    int empire;
};

void writeEmpiresPage(TextFile& file, const PageSource& source, const ListedEmpire* empires, int count,
                      long long madeAt);
