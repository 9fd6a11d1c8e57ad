// The turn as a chat post, within each service's limits.
#include "page/chat_post.hpp"

#include "page/page_style.hpp"
#include "page/post_draft.hpp"
#include "publish/published_text.hpp"
#include "support/code_page.hpp"
#include "support/version.hpp"

#include <cstring>
#include <initializer_list>

namespace {

// --post ----------------------------------------------------------------

void appendRankingBlock(const char* heading, const PostPart& part) {
    // A ranking without lines leaves out its heading too, so no bare heading stands in the post.
    if (part.count == 0) {
        return;
    }
    appendPiece("\n\n**");
    appendPiece(heading);
    appendPiece("**\n");
    appendPart(part);
}

// The whole post is built anew in postDraft.piece, the one buffer that the builders here share.
// What it held before is lost, so a piece has to be written out before the next is built.
void buildMarkdown(const PageSource& source, const Text* pageUrl) {
    clearPiece();
    appendPiece("**");
    appendTitle(source, NewsMarkup::markdown, false, 0);
    appendPiece("**\n\n");
    appendPart(postDraft.parts[newsPart]);
    appendRankingBlock("Top five by planets", postDraft.parts[planetsPart]);
    appendRankingBlock("Top five by production", postDraft.parts[productionPart]);
    appendPiece("\n\n");
    appendPresenter(source, NewsMarkup::markdown);
    if (pageUrl != nullptr) {
        appendPiece("\n<");
        appendAddress(*pageUrl, false);
        appendPiece(">");
    }
    appendPiece("\n");
}

void writeMarkdown(TextFile& file, const PageSource& source, const Text* pageUrl) {
    gatherDraft(source.standings, NewsMarkup::markdown);
    buildMarkdown(source, pageUrl);
    // The limit holds for the finished post, with title, headings and link, so it is rebuilt and
    // counted again after each cut. The loop also ends when cutOne returns false.
    while (pieceCharacters() > postCharacters && cutOne()) {
        buildMarkdown(source, pageUrl);
    }
    writeBytes(file, postDraft.piece.bytes, postDraft.piece.length);
}

// --discord ---------------------------------------------------------------

constexpr const char* planetsHeading = "Top five by planets";
// Both headings are counted in discordOverLimit and written as field names; sharing the constants
// keeps the count equal to what is sent.
constexpr const char* productionHeading = "Top five by production";

// Like discordPart and discordFooter, this leaves its text in the shared piece and returns its
// length in characters. Callers either keep only the number, to measure, or write the piece at
// once.
int discordTitle(const PageSource& source) {
    clearPiece();
    appendTitle(source, NewsMarkup::markdown, false, discordTitleCharacters);
    return pieceCharacters();
}

int discordPart(int part) {
    clearPiece();
    appendPart(postDraft.parts[part]);
    return pieceCharacters();
}

int discordFooter(const PageSource& source) {
    clearPiece();
    appendPresenter(source, NewsMarkup::markdown);
    // The middle dot is two bytes in UTF-8 but one character towards the limit.
    appendPiece(" \xC2\xB7 ");
    appendPiece(programName);
    appendPiece(" ");
    appendPiece(programVersion);
    return pieceCharacters();
}

// The part to cut next for the embed to keep Discord's limits, or -1 when
// it keeps them.
int discordOverLimit(const PageSource& source) {
    // The separate limits come before the total, so a part too long by itself is the one cut.
    int news = discordPart(newsPart);
    if (news > discordDescriptionCharacters) {
        return newsPart;
    }
    int total = discordTitle(source) + news + discordFooter(source);
    for (int part : {planetsPart, productionPart}) {
        // writeDiscordFields leaves out an empty ranking, so neither its value nor its heading
        // counts.
        if (postDraft.parts[part].count == 0) {
            continue;
        }
        int value = discordPart(part);
        if (value > discordFieldCharacters) {
            return part;
        }
        total +=
            value + static_cast<int>(std::strlen(part == planetsPart ? planetsHeading : productionHeading));
    }
    // partCount is no part's index: it says that only the sum is too long. News of 4,000, title
    // 60, footer 40 and two values of 1,000 with headings of 19 and 22 characters make 6,141, over
    // 6,000, though each part fits.
    return total > discordEmbedCharacters ? partCount : -1;
}

// The name goes out unescaped, so it must hold no quote or backslash. The value is built in the
// piece just before it is written as a JSON string.
void writeDiscordField(TextFile& file, const char* name, int part, bool last) {
    writeLiteral(file, "      {\"name\": \"");
    writeLiteral(file, name);
    writeLiteral(file, "\", \"value\": ");
    discordPart(part);
    writeJsonString(file);
    writeLiteral(file, last ? ", \"inline\": false}\n" : ", \"inline\": false},\n");
}

void writeDiscordFields(TextFile& file) {
    bool planets = postDraft.parts[planetsPart].count > 0;
    bool production = postDraft.parts[productionPart].count > 0;
    if (!planets && !production) {
        return;
    }
    writeLiteral(file, "    \"fields\": [\n");
    if (planets) {
        // JSON allows no comma after the last element, so planets is last exactly when production
        // has no lines.
        writeDiscordField(file, planetsHeading, planetsPart, !production);
    }
    if (production) {
        writeDiscordField(file, productionHeading, productionPart, true);
    }
    writeLiteral(file, "    ],\n");
}

void writeDiscord(TextFile& file, const PageSource& source, const Text* pageUrl) {
    gatherDraft(source.standings, NewsMarkup::markdown);
    // All cutting is done before the first byte is written. Each round measures the embed again,
    // then shortens the part named, or leaves the choice to cutOne when only the sum is over.
    for (int part = discordOverLimit(source); part >= 0; part = discordOverLimit(source)) {
        bool cut = part == partCount ? cutOne() : cutLast(postDraft.parts[part]);
        if (!cut) {
            break;
        }
    }
    writeLiteral(file, "{\n  \"allowed_mentions\": {\"parse\": []},\n  \"embeds\": [{\n    \"title\": ");
    // Measuring left other text in the piece, so the title is built again here, and the other
    // texts likewise before each is written.
    discordTitle(source);
    writeJsonString(file);
    if (pageUrl != nullptr) {
        writeLiteral(file, ",\n    \"url\": ");
        clearPiece();
        appendAddress(*pageUrl, false);
        writeJsonString(file);
    }
    writeLiteral(file, ",\n    \"description\": ");
    discordPart(newsPart);
    writeJsonString(file);
    writeLiteral(file, ",\n    \"color\": ");
    writeNumber(file, pcForegroundRgb(source.config.headingColor.foreground));
    writeLiteral(file, ",\n");
    writeDiscordFields(file);
    writeLiteral(file, "    \"footer\": {\"text\": ");
    discordFooter(source);
    writeJsonString(file);
    writeLiteral(file, "}\n  }]\n}\n");
}

// --slack -----------------------------------------------------------------

int slackSection(int part) {
    clearPiece();
    if (part == planetsPart || part == productionPart) {
        appendPiece(part == planetsPart ? "*Top five by planets*\n" : "*Top five by production*\n");
    }
    appendPart(postDraft.parts[part]);
    return pieceCharacters();
}

// The block starts with the comma that parts it from the one before, so it can only follow another
// block; writeSlack puts the header first. Its text is whatever the piece holds.
void writeSlackBlock(TextFile& file, const char* type, const char* textType) {
    writeLiteral(file, ",\n    {\"type\": \"");
    writeLiteral(file, type);
    writeLiteral(file, "\", \"text\": {\"type\": \"");
    writeLiteral(file, textType);
    writeLiteral(file, "\", \"text\": ");
    writeJsonString(file);
    writeLiteral(file, "}}");
}

void writeSlackContext(TextFile& file, const PageSource& source, const Text* pageUrl) {
    clearPiece();
    if (pageUrl != nullptr) {
        // Slack writes a link as the address, a bar and the shown text between angle brackets.
        appendPiece("<");
        appendAddress(*pageUrl, true);
        appendPiece("|The turn on the site> \xC2\xB7 ");
    }
    appendPresenter(source, NewsMarkup::slack);
    writeLiteral(file, ",\n    {\"type\": \"context\", \"elements\": [{\"type\": \"mrkdwn\", \"text\": ");
    writeJsonString(file);
    writeLiteral(file, "}]}");
}

void writeSlack(TextFile& file, const PageSource& source, const Text* pageUrl) {
    gatherDraft(source.standings, NewsMarkup::slack);
    for (int part : {newsPart, planetsPart, productionPart}) {
        while (slackSection(part) > slackSectionCharacters) {
            if (!cutLast(postDraft.parts[part])) {
                // This leaves only the inner loop: the parts after it are still measured and cut.
                // Each section has its own limit, with no sum over all.
                break;
            }
        }
    }
    writeLiteral(file, "{\n  \"text\": ");
    // The title is built twice: here for the message's plain text, then for the header block with
    // its limit of 150 characters.
    clearPiece();
    appendTitle(source, NewsMarkup::slack, false, 0);
    writeJsonString(file);
    writeLiteral(file,
                 ",\n  \"blocks\": [\n    {\"type\": \"header\", \"text\": {\"type\": \"plain_text\", "
                 "\"text\": ");
    clearPiece();
    appendTitle(source, NewsMarkup::slack, true, slackHeaderCharacters);
    writeJsonString(file);
    writeLiteral(file, ", \"emoji\": false}}");
    for (int part : {newsPart, planetsPart, productionPart}) {
        // The news section is written even when it has no lines; an empty ranking is left out.
        if (part == newsPart || postDraft.parts[part].count > 0) {
            slackSection(part);
            writeSlackBlock(file, "section", "mrkdwn");
        }
    }
    writeSlackContext(file, source, pageUrl);
    writeLiteral(file, "\n  ]\n}\n");
}

} // namespace

void writeChatPost(TextFile& file, const PageSource& source, PostKind kind, const Text* pageUrl) {
    switch (kind) {
    case PostKind::markdown:
        writeMarkdown(file, source, pageUrl);
        break;
    case PostKind::discord:
        writeDiscord(file, source, pageUrl);
        break;
    case PostKind::slack:
        writeSlack(file, source, pageUrl);
        break;
    }
}
