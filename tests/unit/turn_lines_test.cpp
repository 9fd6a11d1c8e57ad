// The list of turns' line of a past turn, taken from the archive's places
// of its rows, against the line of that turn ranked again as its run ranked
// it; and the turns whose archived places may not be the tables', which
// are ranked again.
#include "chart/turn_archive.hpp"
#include "site/turn_lines.hpp"
#include "site/turns_page.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Row {
    int turn;
    int id;
    const char* name;
    bool alive;
    int planets;
    int production;
};

struct LineCase {
    const char* name;
    std::vector<Row> rows;
    // The turns (before the last) whose line the archive's places give.
    std::vector<int> fromPlaces;
};

void archiveRows(const std::vector<Row>& rows) {
    startArchive();
    for (const Row& given : rows) {
        HistoryRow row{};
        row.turn = given.turn;
        row.title.length = std::snprintf(row.title.bytes, sizeof row.title.bytes, "Turn %d", given.turn);
        row.id = given.id;
        row.name.length = static_cast<int>(std::strlen(given.name));
        std::memcpy(row.name.bytes, given.name, std::strlen(given.name));
        row.alive = given.alive;
        row.planets = given.planets;
        row.production = given.production;
        archiveHistoryRow(row, nullptr);
    }
    HistoryTurn next{};
    next.turn = rows.back().turn + 1;
    settleArchive(next);
}

std::string nameOf(const Text* name) {
    return name == nullptr ? "(none)" : std::string(name->bytes, static_cast<std::size_t>(name->length));
}

// The line as the list writes it.
std::string said(const TurnLine& line) {
    std::string text = nameOf(line.leader) + " " + std::to_string(line.leaderPlanets) + "; " +
                       nameOf(line.mover) + " " + std::to_string(line.moved) +
                       (line.moverByPlanets ? " by planets;" : " by production;");
    for (int i = 0; i < line.eliminatedCount; ++i) {
        text += " " + nameOf(line.eliminated[i]);
    }
    return text;
}

// Four empires walking over five turns: ties of planets (in ID order) and
// of production (in planet order), a death, moves both ways.
std::vector<Row> plainGame() {
    return {
        {1, 1, "Ash", true, 10, 500},   {1, 2, "Rim", true, 10, 400},  {1, 3, "Vale", true, 8, 500},
        {1, 4, "Gate", true, 12, 300},  {2, 1, "Ash", true, 9, 520},   {2, 2, "Rim", true, 13, 520},
        {2, 3, "Vale", true, 9, 510},   {2, 4, "Gate", true, 12, 310}, {3, 1, "Ash", true, 15, 600},
        {3, 2, "Rim", true, 13, 530},   {3, 3, "Vale", false, 0, 0},   {3, 4, "Gate", true, 1, 900},
        {4, 1, "Ash", true, 15, 600},   {4, 2, "Rim", true, 16, 530},  {4, 3, "Vale", false, 0, 0},
        {4, 4, "Gate", true, 20, 1000}, {5, 1, "Ash", true, 1, 1},     {5, 2, "Rim", true, 1, 1},
        {5, 3, "Vale", false, 0, 0},    {5, 4, "Gate", true, 1, 1},
    };
}

std::vector<LineCase> cases() {
    std::vector<LineCase> all;
    all.push_back({"a plain game", plainGame(), {1, 2, 3, 4}});
    all.push_back({"an empire joins, the biggest move its own but new",
                   {{1, 1, "Ash", true, 5, 50},
                    {1, 2, "Rim", true, 4, 40},
                    {2, 1, "Ash", true, 5, 50},
                    {2, 2, "Rim", true, 6, 40},
                    {2, 3, "Late", true, 90, 900},
                    {3, 1, "Ash", true, 1, 1}},
                   {1, 2}});
    // Turn 3 ranks Rim and Vale among themselves by turn 2's values: Rim
    // was third there, second among them.
    all.push_back({"an empire gone from the listing",
                   {{1, 1, "Ash", true, 9, 90},
                    {1, 2, "Rim", true, 5, 50},
                    {1, 3, "Vale", true, 7, 70},
                    {2, 1, "Ash", true, 9, 90},
                    {2, 2, "Rim", true, 5, 50},
                    {2, 3, "Vale", true, 7, 70},
                    {3, 2, "Rim", true, 8, 50},
                    {3, 3, "Vale", true, 7, 80},
                    {4, 2, "Rim", true, 1, 1}},
                   {1, 2, 3}});
    // The empire that left is first by planets on the tie, but no leader,
    // and moves down two places, which is no move of its own.
    all.push_back({"an empire that left",
                   {{1, 0, "Gone", true, 0, 0},
                    {1, 1, "Ash", true, 0, 50},
                    {1, 2, "Rim", false, 0, 0},
                    {2, 0, "Gone", true, 0, 0},
                    {2, 1, "Ash", true, 5, 50},
                    {2, 2, "Rim", true, 3, 30},
                    {3, 1, "Ash", true, 1, 1}},
                   {1, 2}});
    all.push_back({"one name twice, of two IDs",
                   {{1, 1, "Twin", true, 5, 50},
                    {1, 2, "Twin", true, 8, 80},
                    {2, 1, "Twin", true, 9, 90},
                    {2, 2, "Twin", false, 0, 0},
                    {3, 1, "Twin", true, 1, 1}},
                   {1, 2}});
    all.push_back({"rows out of ID order",
                   {{1, 2, "Rim", true, 5, 50},
                    {1, 1, "Ash", true, 5, 50},
                    {2, 1, "Ash", true, 5, 50},
                    {2, 2, "Rim", true, 5, 60},
                    {3, 1, "Ash", true, 1, 1}},
                   {}});
    all.push_back({"planets past the table's 16 bits",
                   {{1, 1, "Ash", true, 40000, 50},
                    {1, 2, "Rim", true, 33000, 60},
                    {2, 1, "Ash", true, 5, 50},
                    {2, 2, "Rim", true, 6, 50},
                    {3, 1, "Ash", true, 7, 50},
                    {3, 2, "Rim", true, 6, 50},
                    {4, 1, "Ash", true, 1, 1}},
                   {3}});
    all.push_back({"an empire that changed its ID",
                   {{1, 1, "Ash", true, 5, 50},
                    {1, 2, "Rim", true, 6, 60},
                    {2, 1, "Ash", true, 7, 50},
                    {2, 3, "Rim", true, 6, 60},
                    {3, 1, "Ash", true, 1, 1}},
                   {1}});
    std::vector<Row> crowded;
    for (int turn = 1; turn <= 2; ++turn) {
        for (int id = 1; id <= 21; ++id) {
            crowded.push_back({turn, id, id % 2 == 0 ? "Even" : "Odd", true, (id * 7 + turn * 3) % 11, id});
        }
    }
    crowded.push_back({3, 1, "Odd", true, 1, 1});
    all.push_back({"more rows than the table holds", crowded, {}});
    return all;
}

TEST(TurnLines, FromTheArchivesPlacesAreTheLinesOfTheTurnsRankedAgain) {
    auto roster = std::make_unique<Roster>();
    auto standings = std::make_unique<Standings>();
    for (const LineCase& test : cases()) {
        SCOPED_TRACE(test.name);
        archiveRows(test.rows);
        ASSERT_GE(archive.turns, 2);
        std::vector<int> fromPlaces;
        for (int turn = 1; turn < archive.turns; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            int empires[maxPlayers];
            archivedTurn(turn, *roster, *standings, empires);
            TurnLine ranked = turnLineOf(*standings);
            TurnLine line{};
            if (archivedTurnLine(turn, line)) {
                fromPlaces.push_back(turn);
                EXPECT_EQ(said(line), said(ranked));
            }
        }
        EXPECT_EQ(fromPlaces, test.fromPlaces);
    }
}

struct PairingCase {
    const char* name;
    std::vector<Row> rows;
    // The row of the turn before of each of turn 2's rows.
    std::vector<int> lastRows;
};

TEST(ArchivedRows, PairWithTheTurnBeforesAsTheCoursesPairThem) {
    const PairingCase cases[] = {
        {"the same empires in the same order",
         {{1, 1, "Ash", true, 1, 1},
          {1, 2, "Rim", true, 1, 1},
          {2, 1, "Ash", true, 1, 1},
          {2, 2, "Rim", true, 1, 1}},
         {0, 1}},
        {"one name of two IDs, the other way round",
         {{1, 1, "Twin", true, 1, 1},
          {1, 2, "Twin", true, 1, 1},
          {2, 2, "Twin", true, 1, 1},
          {2, 1, "Twin", true, 1, 1}},
         {1, 0}},
        {"an empire of a new ID, by its name",
         {{1, 1, "Ash", true, 1, 1},
          {1, 2, "Rim", true, 1, 1},
          {2, 3, "Rim", true, 1, 1},
          {2, 1, "Ash", true, 1, 1}},
         {1, 0}},
        {"one gone and one new",
         {{1, 1, "Ash", true, 1, 1},
          {1, 2, "Rim", true, 1, 1},
          {1, 3, "Vale", true, 1, 1},
          {2, 3, "Vale", true, 1, 1},
          {2, 4, "New", true, 1, 1}},
         {2, -1}},
    };
    for (const PairingCase& test : cases) {
        SCOPED_TRACE(test.name);
        archiveRows(test.rows);
        ASSERT_EQ(archive.turnAt[2].rowCount, static_cast<int>(test.lastRows.size()));
        int lastRow[maxTurnRows];
        archivedRowsBefore(2, lastRow);
        EXPECT_EQ(std::vector<int>(lastRow, lastRow + test.lastRows.size()), test.lastRows);
    }
}

TEST(TurnLines, SayWhoLedMovedAndWasEliminated) {
    archiveRows(plainGame());
    TurnLine line{};
    ASSERT_TRUE(archivedTurnLine(2, line));
    // Rim from third by planets (Ash ahead on the tie, by ID) to first.
    EXPECT_EQ(said(line), "Rim 13; Rim 2 by planets;");
    ASSERT_TRUE(archivedTurnLine(3, line));
    // Ash up two by planets, Gate up three by production, from last to
    // first; Vale eliminated.
    EXPECT_EQ(said(line), "Ash 15; Gate 3 by production; Vale");
}

} // namespace
