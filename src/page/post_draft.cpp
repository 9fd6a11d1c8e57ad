// The draft of a chat post, and the pieces its bodies are built of.
#include "page/post_draft.hpp"

#include "publish/published_text.hpp"
#include "support/code_page.hpp"

#include <cstring>
#include <initializer_list>

PostDraft postDraft;

int charactersOf(const char* bytes, int length) {
    int characters = 0;
    for (int i = 0; i < length; ++i) {
        characters += (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters;
}

namespace {

void splitLines(PostPart& part, const TurnNews& text) {
    part.count = 0;
    part.cut = false;
    int start = 0;
    for (int i = 0; i < text.length; ++i) {
        if (text.html[i] != '\n') {
            continue;
        }
        if (part.count == maxPostLines) {
            part.cut = true;
            break;
        }
        const char* bytes = text.html + start;
        part.lines[part.count++] = {bytes, i - start, charactersOf(bytes, i - start), true};
        start = i + 1;
    }
}

} // namespace

void gatherDraft(const Standings& standings, NewsMarkup markup) {
    gatherTurnNews(postDraft.texts[newsPart], standings, markup);
    gatherTopFiveLines(postDraft.texts[planetsPart], standings, markup, true);
    gatherTopFiveLines(postDraft.texts[productionPart], standings, markup, false);
    for (int part = 0; part < partCount; ++part) {
        splitLines(postDraft.parts[part], postDraft.texts[part]);
    }
}

bool cutLast(PostPart& part) {
    for (int i = part.count - 1; i >= 0; --i) {
        if (part.lines[i].kept) {
            part.lines[i].kept = false;
            part.cut = true;
            return true;
        }
    }
    return false;
}

bool cutOne() {
    for (int part : {productionPart, planetsPart, newsPart}) {
        if (cutLast(postDraft.parts[part])) {
            return true;
        }
    }
    return false;
}

void clearPiece() {
    postDraft.piece.length = 0;
}

void appendPiece(const char* bytes, int count) {
    Piece& piece = postDraft.piece;
    int room = pieceCapacity - piece.length;
    count = count < room ? count : room;
    std::memcpy(piece.bytes + piece.length, bytes, static_cast<std::size_t>(count));
    piece.length += count;
}

void appendPiece(const char* literal) {
    appendPiece(literal, static_cast<int>(std::strlen(literal)));
}

// The part's kept lines, one a line, and "..." where lines were left out.
void appendPart(const PostPart& part) {
    bool first = true;
    for (int i = 0; i < part.count; ++i) {
        if (part.lines[i].kept) {
            appendPiece(first ? "" : "\n");
            appendPiece(part.lines[i].bytes, part.lines[i].length);
            first = false;
        }
    }
    if (part.cut) {
        appendPiece(first ? "" : "\n");
        appendPiece(cutLine);
    }
}

// Code page 437 text in the markup (or, with none, as plain UTF-8), cut
// with "..." to at most limit characters (0 for no limit).
void appendMarked(const Text& text, NewsMarkup markup, bool plain, int limit) {
    char marked[6 * maxText];
    int length = plain ? toShownUtf8(text.bytes, text.length, marked, sizeof marked)
                       : markUpText(text.bytes, text.length, markup, marked, sizeof marked);
    if (limit > 0 && charactersOf(marked, length) > limit) {
        // Whole characters up to limit - 3, no escape left without what it
        // escapes, then "...".
        int characters = 0;
        int end = 0;
        while (end < length && characters < limit - 3) {
            characters += (static_cast<unsigned char>(marked[end]) & 0xC0) != 0x80 ? 1 : 0;
            ++end;
            while (end < length && (static_cast<unsigned char>(marked[end]) & 0xC0) == 0x80) {
                ++end;
            }
        }
        int escapes = 0;
        for (int i = end - 1; i >= 0 && marked[i] == '\\'; --i) {
            ++escapes;
        }
        appendPiece(marked, end - escapes % 2);
        appendPiece(cutLine);
        return;
    }
    appendPiece(marked, length);
}

// The game's title, or the tables' heading when the listing has none.
void appendTitle(const PageSource& source, NewsMarkup markup, bool plain, int limit) {
    if (source.roster.listingTitle.length == 0) {
        appendPiece("Kyvorath Player Rankings");
        return;
    }
    appendMarked(source.roster.listingTitle, markup, plain, limit);
}

void appendPresenter(const PageSource& source, NewsMarkup markup) {
    appendPiece("Presented to you by ");
    appendMarked(source.config.presenterName, markup, false, 0);
}

// An address as a link's target: a byte that may not stand in a link
// (a blank, a control byte, "<", ">", a quote, "|" and the like) as %XX,
// and for Slack "&" as "&amp;", so that no address breaks its markup.
void appendAddress(const Text& address, bool slack) {
    constexpr char hex[] = "0123456789ABCDEF";
    for (int i = 0; i < address.length; ++i) {
        auto c = static_cast<unsigned char>(address.bytes[i]);
        if (c <= ' ' || c >= 0x7F || isOneOf(static_cast<char>(c), "<>\"|\\^`{}")) {
            char escape[3] = {'%', hex[c >> 4], hex[c & 0x0F]};
            appendPiece(escape, 3);
        } else if (slack && c == '&') {
            appendPiece("&amp;");
        } else {
            appendPiece(address.bytes + i, 1);
        }
    }
}

int pieceCharacters() {
    return charactersOf(postDraft.piece.bytes, postDraft.piece.length);
}

// The piece as a JSON string's contents: its line ends as \n.
void writeJsonPiece(TextFile& file) {
    const Piece& piece = postDraft.piece;
    int plain = 0;
    for (int i = 0; i < piece.length; ++i) {
        char c = piece.bytes[i];
        const char* form = c == '\n' ? "\\n" : escaped(static_cast<unsigned char>(c), Escaping::json);
        if (form != nullptr) {
            writeBytes(file, piece.bytes + plain, i - plain);
            writeLiteral(file, form);
            plain = i + 1;
        }
    }
    writeBytes(file, piece.bytes + plain, piece.length - plain);
}

void writeJsonString(TextFile& file) {
    writeLiteral(file, "\"");
    writeJsonPiece(file);
    writeLiteral(file, "\"");
}
