// The site's feeds of turns.
#include "site/site_feeds.hpp"

#include "page/page_footer.hpp"
#include "page/site_links.hpp"
#include "publish/published_text.hpp"
#include "support/fingerprint.hpp"
#include "support/game_turn.hpp"
#include "support/version.hpp"

namespace {

// A UUID (version 8, made of the program's own fingerprints) for the game
// and, with a turn of 0 or more, for its turn.
void writeUuid(TextFile& file, const PageSource& source, int turn) {
    Fingerprint print;
    startFingerprint(print);
    unsigned char rest[8];
    // Bytes go in lowest first, by shifting rather than by copying memory, so the id is the same
    // whatever the machine's byte order.
    for (int i = 0; i < 8; ++i) {
        rest[i] = static_cast<unsigned char>(source.roster.titleRest >> (8 * i));
    }
    feedFingerprint(print, rest, sizeof rest);
    // Taken before the turn is fed in, so this half depends on the title alone: the feed and its
    // entries share their first 16 digits.
    std::uint64_t high = fingerprintValue(print);
    unsigned char number[4];
    for (int i = 0; i < 4; ++i) {
        number[i] = static_cast<unsigned char>(static_cast<unsigned>(turn) >> (8 * i));
    }
    feedFingerprint(print, number, sizeof number);
    // The feed itself passes -1 and gets 0 here, which the variant bits below turn into
    // 8000000000000000. Its id therefore ends in 8000-000000000000.
    std::uint64_t low = turn >= 0 ? fingerprintValue(print) : 0;
    // Bits 12 to 15 are the 13th hex digit, where a UUID holds its version: ...1234 becomes
    // ...8234.
    high = (high & ~0xF000ULL) | 0x8000ULL;
    // The two top bits become 10, the standard UUID variant, so the 17th digit is 8, 9, a or b.
    low = (low & ~(0xC0ULL << 56)) | (0x80ULL << 56);
    char digits[33];
    formatHex(high, 16, digits);
    formatHex(low, 16, digits + 16);
    writeLiteral(file, "urn:uuid:");
    writeBytes(file, digits, 8);
    writeLiteral(file, "-");
    writeBytes(file, digits + 8, 4);
    writeLiteral(file, "-");
    writeBytes(file, digits + 12, 4);
    writeLiteral(file, "-");
    writeBytes(file, digits + 16, 4);
    writeLiteral(file, "-");
    writeBytes(file, digits + 20, 12);
}

// The game's title without its turn, so the feed keeps its name from turn
// to turn; for a title that is nothing but its turn, or none,
// "Kyvorath rankings" and the presenter.
void writeTitle(TextFile& file, const PageSource& source, Escaping escaping) {
    const Text& title = source.roster.listingTitle;
    Text game{};
    game.length = titleWithoutTurn(title.bytes, title.length, game.bytes);
    if (game.length > 0) {
        writeConvertedText(file, game, escaping);
        return;
    }
    writeLiteral(file, "Kyvorath rankings, ");
    writeConvertedText(file, source.config.presenterName, escaping);
}

void writeEntryTitle(TextFile& file, const FeedEntry& entry) {
    writeLiteral(file, "Turn ");
    writeNumber(file, entry.turn);
    // Only the title shows the correction. The id is made without it, so a feed reader updates the
    // entry it has instead of adding another.
    if (entry.corrected >= 0) {
        writeLiteral(file, " (corrected)");
    }
}

// A negative corrected time means the turn was never corrected.
long long updatedAt(const FeedEntry& entry) {
    return entry.corrected >= 0 ? entry.corrected : entry.published;
}

} // namespace

void writeAtomFeed(TextFile& file, const PageSource& source, int count, FeedEntryMaker make, void* context,
                   long long madeAt) {
    const SiteLinks& links = *source.site;
    // With entries, -1 lets the first real time win and madeAt goes unused, so writing the same
    // entries again leaves the feed's time alone.
    long long updated = count > 0 ? -1 : madeAt;
    for (int i = 0; i < count; ++i) {
        // Every entry is looked at, not just the newest: with turns published at 200 and 100 and
        // the older corrected at 300, the feed's time is 300.
        long long entry = updatedAt(make(i, context));
        updated = entry > updated ? entry : updated;
    }
    writeLiteral(
        file,
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">\n<id>");
    writeUuid(file, source, -1);
    writeLiteral(file, "</id>\n<title>");
    writeTitle(file, source, Escaping::html);
    writeLiteral(file, "</title>\n<updated>");
    writeMachineTime(file, updated);
    writeLiteral(file, "</updated>\n<author><name>");
    writeConvertedText(file, source.config.presenterName, Escaping::html);
    writeLiteral(file, "</name></author>\n<link rel=\"alternate\" type=\"text/html\" href=\"");
    writeSiteLink(file, links, "index.html", -1, Escaping::html);
    writeLiteral(file, "\"/>\n<link rel=\"self\" type=\"application/atom+xml\" href=\"");
    writeSiteLink(file, links, "feed.atom", -1, Escaping::html);
    writeLiteral(file, "\"/>\n<generator>");
    writeLiteral(file, programTitle);
    writeLiteral(file, "</generator>\n");
    for (int i = 0; i < count; ++i) {
        // This is the second call for the same index, so make must give the same times as in the
        // pass above. Each entry is written out before the next is asked for.
        FeedEntry entry = make(i, context);
        writeLiteral(file, "<entry>\n<id>");
        writeUuid(file, source, entry.turn);
        writeLiteral(file, "</id>\n<title>");
        writeEntryTitle(file, entry);
        writeLiteral(file, "</title>\n<published>");
        writeMachineTime(file, entry.published);
        writeLiteral(file, "</published>\n<updated>");
        // Atom requires this element in each entry, so an uncorrected turn repeats its published
        // time.
        writeMachineTime(file, updatedAt(entry));
        writeLiteral(file, "</updated>\n<link rel=\"alternate\" type=\"text/html\" href=\"");
        writeSiteLink(file, links, "turn-", entry.turn, Escaping::html);
        writeLiteral(file, "\"/>\n<content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">");
        // The news and the table go in unescaped, as xhtml content is part of the feed's own XML.
        // They must be well-formed, or the whole feed fails to parse.
        writeBytes(file, entry.news, entry.newsLength);
        writeBytes(file, entry.top, entry.topLength);
        writeLiteral(file, "</div></content>\n</entry>\n");
    }
    writeLiteral(file, "</feed>\n");
}

void writeJsonFeed(TextFile& file, const PageSource& source, int count, FeedEntryMaker make, void* context) {
    const SiteLinks& links = *source.site;
    writeLiteral(file, "{\n  \"version\": \"https://jsonfeed.org/version/1.1\",\n  \"title\": \"");
    writeTitle(file, source, Escaping::json);
    writeLiteral(file, "\",\n  \"home_page_url\": \"");
    writeSiteLink(file, links, "index.html", -1, Escaping::json);
    // Without an address the link would be relative and could not identify the feed, so the
    // optional field is left out. The string before it stays open either way, and the next literal
    // closes it.
    if (links.address != nullptr && links.address->length > 0) {
        writeLiteral(file, "\",\n  \"feed_url\": \"");
        writeSiteLink(file, links, "feed.json", -1, Escaping::json);
    }
    writeLiteral(file, "\",\n  \"authors\": [{\"name\": \"");
    writeConvertedText(file, source.config.presenterName, Escaping::json);
    writeLiteral(file, "\"}],\n  \"items\": [");
    for (int i = 0; i < count; ++i) {
        FeedEntry entry = make(i, context);
        // The comma comes before each item but the first, since JSON allows none after the last.
        writeLiteral(file, i == 0 ? "\n    {\n      \"id\": \"" : ",\n    {\n      \"id\": \"");
        writeUuid(file, source, entry.turn);
        writeLiteral(file, "\",\n      \"url\": \"");
        writeSiteLink(file, links, "turn-", entry.turn, Escaping::json);
        writeLiteral(file, "\",\n      \"title\": \"");
        writeEntryTitle(file, entry);
        writeLiteral(file, "\",\n      \"date_published\": \"");
        writeMachineTime(file, entry.published);
        // Unlike Atom, JSON Feed lets an item go without a modified date, so only corrected turns
        // have one.
        if (entry.corrected >= 0) {
            writeLiteral(file, "\",\n      \"date_modified\": \"");
            writeMachineTime(file, entry.corrected);
        }
        writeLiteral(file, "\",\n      \"content_html\": \"");
        // Here the markup is a string value and needs escaping. Both calls write into the same
        // open string, joining the two pieces.
        writeEscapedUtf8(file, entry.news, entry.newsLength, Escaping::json);
        writeEscapedUtf8(file, entry.top, entry.topLength, Escaping::json);
        writeLiteral(file, "\"\n    }");
    }
    writeLiteral(file, "\n  ]\n}\n");
}
