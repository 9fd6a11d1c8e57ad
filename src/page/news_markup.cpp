// Names and titles in the news's markups.
#include "page/news_markup.hpp"

#include "publish/published_text.hpp"
#include "support/code_page.hpp"
#include "support/limits.hpp"

#include <cstring>

namespace {

// The characters that carry Markdown's meaning inside a line, in CommonMark
// and in Discord's dialect (spoilers, strike-through, quotes, links, HTML
// and entities); a backslash makes each stand for itself.
bool isMarkdownSpecial(unsigned char c) {
    return isOneOf(static_cast<char>(c), "\\`*_~|<>[]&");
}

// How a name's byte is written in the markup, or nullptr when it stands as
// it is. An "@" is followed by a zero-width space, so that no name reads as
// a mention ("@everyone", "@channel") wherever the post is pasted.
const char* nameForm(unsigned char c, NewsMarkup markup, char (&pair)[3]) {
    constexpr const char* mentionBreak = "@\xE2\x80\x8B";
    switch (markup) {
    case NewsMarkup::html:
        return escaped(c, Escaping::html);
    case NewsMarkup::markdown:
        if (c == '@') {
            return mentionBreak;
        }
        if (!isMarkdownSpecial(c)) {
            return nullptr;
        }
        pair[0] = '\\';
        pair[1] = static_cast<char>(c);
        pair[2] = '\0';
        return pair;
    case NewsMarkup::slack:
        return c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '@' ? mentionBreak : nullptr;
    }
    return nullptr;
}

constexpr MarkupPieces markups[] = {
    {"<ul class=\"news\">", "<li>", "</li>", "<b>", "</b>", "</ul>"},
    {"", "- ", "\n", "**", "**", ""},
    {"", "\xE2\x80\xA2 ", "\n", "*", "*", ""}, // a bullet: mrkdwn has no lists
};

} // namespace

const MarkupPieces& markupPieces(NewsMarkup markup) {
    return markups[static_cast<int>(markup)];
}

int markUpText(const char* bytes, int count, NewsMarkup markup, char* out, int capacity) {
    int taken = count < maxText ? count : maxText;
    // The page's names are mostly plain ASCII, which its markup copies as
    // it is: the run at the start goes at once.
    int written = 0;
    if (markup == NewsMarkup::html) {
        int plain = plainRun(bytes, taken, Escaping::html);
        written = plain < capacity ? plain : capacity;
        std::memcpy(out, bytes, static_cast<std::size_t>(written));
        bytes += plain;
        taken -= plain;
    }
    char shown[3 * maxText];
    int length = toShownUtf8(bytes, taken, shown, sizeof shown);
    for (int i = 0; i < length;) {
        auto c = static_cast<unsigned char>(shown[i]);
        char pair[3];
        const char* form = c < 0x80 ? nameForm(c, markup, pair) : nullptr;
        // A character of more than one byte (0xE0 and up lead three) has
        // no markup form: it is copied whole.
        int size = c < 0x80 ? 1 : c >= 0xE0 ? 3 : 2;
        int needed = form != nullptr ? static_cast<int>(std::strlen(form)) : size;
        if (written + needed > capacity) {
            break;
        }
        std::memcpy(out + written, form != nullptr ? form : shown + i, static_cast<std::size_t>(needed));
        written += needed;
        i += size;
    }
    return written;
}
