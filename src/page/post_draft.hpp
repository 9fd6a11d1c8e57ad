// The draft of a chat post: the news and the two top fives as lines in
// the post's markup, which lines are kept, and the one string of a body
// being built from them (before it is escaped for JSON). The bodies' writers
// measure each string as they build it and cut lines until it fits.
#pragma once

#include "io/file/text_file.hpp"
#include "page/turn_news.hpp"
#include "publish/page_source.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstdint>

struct PostLine {
    const char* bytes;
    int length;
    int characters;
    bool kept;
};

struct PostPart {
    PostLine lines[maxPostLines];
    int count;
    // Some of its lines are left out: a "..." line says so.
    bool cut;
};

enum PartName : std::uint8_t { newsPart, planetsPart, productionPart, partCount };

// One string of a body as it is built, before it is escaped for JSON.
struct Piece {
    int length;
    char bytes[pieceCapacity];
};

struct PostDraft {
    TurnNews texts[partCount];
    PostPart parts[partCount];
    Piece piece;
};

// The run's one draft: 50 KB, touched only by a run that writes a post.
extern PostDraft postDraft;

inline constexpr const char* cutLine = "...";

int charactersOf(const char* bytes, int length);
void gatherDraft(const Standings& standings, NewsMarkup markup);
// Leaves out the part's last line still kept; false when none is.
bool cutLast(PostPart& part);
// Cuts the lists first, the last ranking's last line first, then the
// news; false when nothing is left to cut.
bool cutOne();
void clearPiece();
void appendPiece(const char* bytes, int count);
void appendPiece(const char* literal);
// The part's kept lines, one a line, and "..." where lines were left out.
void appendPart(const PostPart& part);
// Code page 437 text in the markup (or, with none, as plain UTF-8), cut
// with "..." to at most limit characters (0 for no limit).
void appendMarked(const Text& text, NewsMarkup markup, bool plain, int limit);
// The game's title, or the tables' heading when the listing has none.
void appendTitle(const PageSource& source, NewsMarkup markup, bool plain, int limit);
void appendPresenter(const PageSource& source, NewsMarkup markup);
// An address as a link's target: a byte that may not stand in a link
// (a blank, a control byte, "<", ">", a quote, "|" and the like) as %XX,
// and for Slack "&" as "&amp;", so that no address breaks its markup.
void appendAddress(const Text& address, bool slack);
int pieceCharacters();
// The piece as a JSON string's contents: its line ends as \n.
void writeJsonPiece(TextFile& file);
void writeJsonString(TextFile& file);
