// The chat posts' per-part limits, which a listing's 23-column names never
// reach: twenty ranked empires of 255-character names, every one moved, so
// that Discord's description, field and embed limits and Slack's section
// limit each have to cut.
#include "io/file/text_file.hpp"
#include "page/chat_post.hpp"
#include "roster/standings.hpp"

#include "harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TextFile out;
RankConfig config;
Roster roster;
Standings standings;
HistoryState history;

std::string written(PostKind kind) {
    ScratchFolder folder;
    resetTextFile(out);
    createForWriting(out, textFrom(folder.path("out")));
    writeChatPost(out, PageSource{config, roster, standings, history}, kind, nullptr);
    closeTextFile(out);
    EXPECT_EQ(out.failure, 0);
    return folder.read("out");
}

// Twenty empires of 255-character names, their places last turn the
// other way round, under a long title and presenter.
void fillLongGame() {
    config = {};
    roster = {};
    history = {};
    for (int i = 0; i < maxPlayers; ++i) {
        PlayerRecord& empire = roster.playerTable.slots[i];
        empire.id = static_cast<std::uint8_t>(i + 1);
        std::string name = std::to_string(i + 10) + std::string(253, static_cast<char>('a' + i % 26));
        empire.name = textFrom(name);
        empire.planetsCurrent = static_cast<std::int16_t>(100 - i);
        empire.planetsLast = static_cast<std::int16_t>(50 + i);
        empire.productionCurrent = 10000 - 10 * i;
        empire.productionLast = 5000 + 10 * i;
        empire.alive = 1;
    }
    roster.playerTable.count = maxPlayers;
    roster.loadedCount = maxPlayers;
    // A title and a presenter of 255 characters each: with the description
    // and both fields near their own limits, the embed passes its whole.
    roster.listingTitle = textFrom("Game 4, turn 9, " + std::string(239, 't'));
    config.presenterName = textFrom(std::string(255, 'p'));
    standings = rankStandings(roster);
}

// The decoded characters of each JSON string that follows key in body.
std::vector<int> stringsAfter(const std::string& body, const std::string& key) {
    std::vector<int> sizes;
    std::string marker = "\"" + key + "\": \"";
    for (std::size_t at = body.find(marker); at != std::string::npos; at = body.find(marker, at + 1)) {
        int characters = 0;
        for (std::size_t i = at + marker.size(); i < body.size() && body[i] != '"'; ++i) {
            i += body[i] == '\\' ? 1 : 0;
            characters += (static_cast<unsigned char>(body[i]) & 0xC0) != 0x80 ? 1 : 0;
        }
        sizes.push_back(characters);
    }
    return sizes;
}

TEST(ChatPost, EachDiscordPartIsCutToItsOwnLimit) {
    fillLongGame();
    std::string body = written(PostKind::discord);
    std::vector<int> descriptions = stringsAfter(body, "description");
    std::vector<int> values = stringsAfter(body, "value");
    ASSERT_EQ(descriptions.size(), 1u);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_LE(descriptions[0], discordDescriptionCharacters);
    // Cut, yet as full as its limit lets it be: more than half of it.
    EXPECT_GT(descriptions[0], discordDescriptionCharacters / 2);
    int total = descriptions[0] + stringsAfter(body, "title")[0] + stringsAfter(body, "text")[0];
    for (int value : values) {
        EXPECT_LE(value, discordFieldCharacters);
        EXPECT_GT(value, discordFieldCharacters / 2);
        total += value;
    }
    EXPECT_LE(total + 2 * 22, discordEmbedCharacters);
    // The embed's limit cut the lists first: a field lost lines too.
    EXPECT_LT(values[0] + values[1], 2 * discordFieldCharacters - 300);
    EXPECT_NE(body.find("\\n..."), std::string::npos);
}

TEST(ChatPost, EachSlackSectionIsCutToItsLimit) {
    fillLongGame();
    std::string body = written(PostKind::slack);
    std::vector<int> texts = stringsAfter(body, "text");
    ASSERT_GE(texts.size(), 5u);
    for (int text : texts) {
        EXPECT_LE(text, slackSectionCharacters);
    }
    EXPECT_LE(texts[1], slackHeaderCharacters);
}

TEST(ChatPost, APostKeepsItsLimitWithTheListsCutFirst) {
    fillLongGame();
    std::string post = written(PostKind::markdown);
    int characters = 0;
    for (char c : post) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    EXPECT_LE(characters, postCharacters);
    // Both lists are cut to "..." before the news loses a line.
    EXPECT_NE(post.find("**Top five by planets**\n...\n"), std::string::npos);
    EXPECT_NE(post.find("**Top five by production**\n...\n"), std::string::npos);
}

} // namespace
