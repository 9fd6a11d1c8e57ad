// The turn as a chat post: its title, its news and the five first of each
// ranking with their moves, in three bodies:
// - CommonMark, which Discord, Matrix, Mattermost and forums render
//   (--post), at most 2,000 characters;
// - a Discord webhook body (--discord): one embed within Discord's limits
//   (title 256, description 4,096, a field's value 1,024, the whole embed
//   6,000 characters), mentions switched off;
// - a Slack incoming-webhook body (--slack): a header of at most 150
//   characters and sections of at most 3,000.
// Where a body would pass a limit, the lists are cut first, then the news,
// each cut shown by a "..." line: no body is ever over-long. Characters are
// counted as the services count them (code points; every character here is
// in the Basic Multilingual Plane, so UTF-16 units too).
#pragma once

#include "io/file/text_file.hpp"
#include "publish/page_source.hpp"
#include "support/text.hpp"

#include <cstdint>

enum class PostKind : std::uint8_t { markdown, discord, slack };

inline constexpr int postCharacters = 2000;
inline constexpr int discordTitleCharacters = 256;
inline constexpr int discordDescriptionCharacters = 4096;
inline constexpr int discordFieldCharacters = 1024;
inline constexpr int discordEmbedCharacters = 6000;
inline constexpr int slackHeaderCharacters = 150;
inline constexpr int slackSectionCharacters = 3000;

// Writes the body of that kind. pageUrl is the absolute address of the
// turn's page on the site, or nullptr when there is none to link.
void writeChatPost(TextFile& file, const PageSource& source, PostKind kind, const Text* pageUrl);
