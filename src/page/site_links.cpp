// The navigation and the marks of the site's pages.
#include "page/site_links.hpp"
#include "support/rising.hpp"
#include "support/text.hpp"

#include <cstring>
#include <initializer_list>

namespace {

// Letters are compared by range rather than by the C library's locale-aware tests, so a byte
// outside ASCII is not alphanumeric here.
bool isAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters that stand in an address's host (or its path) as they are.
bool standsInAddress(char c, bool path) {
    // Neither set holds "?" or "#", which is what turns away a query or a fragment. "%" is missing
    // too, as partStands handles it before asking here. Square brackets belong to a host alone,
    // for an IPv6 literal.
    return isAlphanumeric(c) || isOneOf(c, "-._~!$&'()*+,;=:@") || isOneOf(c, path ? "/" : "[]");
}

// Whether the bytes from to to of the address are its host's (or its
// path's) characters, each as it is or percent-encoded.
bool partStands(const Text& address, int from, int to, bool path) {
    for (int at = from; at < to; ++at) {
        char c = address.bytes[at];
        if (c == '%') {
            // Both hex digits must lie before to, so an escape cannot run from the host into the
            // path: in a host that ends in "%2", the second digit would be the path's "/".
            if (at + 2 >= to || !isHex(address.bytes[at + 1]) || !isHex(address.bytes[at + 2])) {
                return false;
            }
            // With the loop's own step this passes the three bytes of "%2F".
            at += 2;
        } else if (!standsInAddress(c, path)) {
            return false;
        }
    }
    // An empty range stands, so an address that ends with its host, without a slash, is accepted.
    return true;
}

// The length of the address's scheme and "://", or 0 when it is neither
// http nor https (in any case).
int schemeLength(const Text& address) {
    for (const char* scheme : {"http://", "https://"}) {
        auto length = static_cast<int>(std::strlen(scheme));
        // The length is compared first, so the loop below does not read past the address's text.
        bool same = address.length >= length;
        for (int i = 0; same && i < length; ++i) {
            char c = address.bytes[i];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == scheme[i];
        }
        if (same) {
            return length;
        }
    }
    return 0;
}

} // namespace

bool isSiteAddress(const Text& address) {
    int host = schemeLength(address);
    // The bound comes before the scan and keeps room for the page name that siteAddressOf appends.
    if (host == 0 || address.length > maxSiteAddress) {
        return false;
    }
    int path = host;
    // The host ends at the first slash. Without one, path stops at the address's length and the
    // path part is empty.
    while (path < address.length && address.bytes[path] != '/') {
        ++path;
    }
    // The host needs at least one byte and cannot open with a port or an empty user part. The path
    // > host test comes first, so bytes[host] is read only when it is part of the host.
    return path > host && address.bytes[host] != ':' && address.bytes[host] != '@' &&
           partStands(address, host, path, false) && partStands(address, path, address.length, true);
}

Text siteAddressOf(const Text& address, const char* name, int number) {
    // The page name goes onto a copy; the site's own address stays as it is for the next link.
    Text whole = address;
    // The empty text is tested first, as it has no last byte to read. An address ending in
    // "/ladder" gains a slash, and one ending in "/ladder/" does not get a second.
    if (whole.length == 0 || whole.bytes[whole.length - 1] != '/') {
        appendLiteral(whole, "/");
    }
    appendLiteral(whole, name);
    // With "turn-" and 53 the end becomes "turn-53.html". A negative number leaves the name whole,
    // as "feed.atom" needs.
    if (number >= 0) {
        appendNumber(whole, number, 0);
        appendLiteral(whole, ".html");
    }
    return whole;
}

void writeSiteLink(TextFile& file, const SiteLinks& links, const char* name, int number, Escaping escaping) {
    // A null address and an empty one both mean a site without an address.
    bool absolute = links.address != nullptr && links.address->length > 0;
    Text link = absolute ? siteAddressOf(*links.address, name, number) : textOf(name);
    // siteAddressOf has already put the number on an absolute link, so only the bare name takes it
    // here.
    if (!absolute && number >= 0) {
        appendNumber(link, number, 0);
        appendLiteral(link, ".html");
    }
    // An accepted address may hold "&" or "'", so the finished link is escaped for the format that
    // it goes into.
    writeConvertedText(file, link, escaping);
}

PublishedPaths siteFiles(const SiteLinks& links) {
    // The JSON copy is named only when the site carries one; the history's copy is named in either
    // case.
    return PublishedPaths{Text{}, links.document ? textOf(siteDocumentName) : Text{},
                          textOf(siteHistoryName)};
}

void writeCanonicalLinks(TextFile& file, const SiteLinks& links, const char* name, int number) {
    // Without an address writeSiteLink would give a relative name, and these two tags state the
    // page's full address.
    if (links.address == nullptr || links.address->length == 0) {
        return;
    }
    writeLiteral(file, "<link rel=\"canonical\" href=\"");
    writeSiteLink(file, links, name, number, Escaping::html);
    writeLiteral(file, "\">\n<meta property=\"og:url\" content=\"");
    writeSiteLink(file, links, name, number, Escaping::html);
    writeLiteral(file, "\">\n");
}

bool hasTurnPage(const SiteLinks& links, int turn) {
    int low = placeInRising(links.turnPages, links.turnPageCount, turn);
    // The place can lie past the last page, so the bound is tested before the read. The comparison
    // then tells a turn that has a page from one that falls in a gap.
    return low < links.turnPageCount && links.turnPages[low] == turn;
}

// siteAddressOf with "turn-" and nextTurnItem build the same name on their own, so a change of the
// pattern has to be made in all three.
void writeTurnPageName(TextFile& file, int turn) {
    writeLiteral(file, "turn-");
    writeNumber(file, turn);
    writeLiteral(file, ".html");
}

void writeEmpirePageName(TextFile& file, int id) {
    writeLiteral(file, "empire-");
    writeNumber(file, id);
    writeLiteral(file, ".html");
}

// The feeds are named relative to the page, by the same names that writeSiteNav links.
void writeSiteHeadLinks(TextFile& file) {
    writeLiteral(
        file,
        "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"feed.atom\" title=\"Turns "
        "(Atom)\">\n<link rel=\"alternate\" type=\"application/feed+json\" href=\"feed.json\" "
        "title=\"Turns (JSON Feed)\">\n"
        // Links a finger can hit: 24 pixels at the least, apart.
        "<style>\nnav.site ul{display:flex;flex-wrap:wrap;gap:.25rem 1.25rem;list-style:none;padding:0}\n"
        "nav.site a,.turns a,.empires a,.files "
        "a{display:inline-block;min-height:24px;min-width:24px;padding:.3rem 0}\n"
        ".record{display:grid;grid-template-columns:max-content 1fr;gap:.3rem 1.5rem}\n"
        ".record dt{font-weight:bold}\n.record dd{margin:0}\n"
        // An empire's card of this turn.
        ".card{margin:1.5rem 0;padding:.6rem 1rem}\n"
        ".card h2{font-size:1.1rem;margin:0 0 .5rem;color:inherit;background:none}\n"
        ".card dl{display:grid;grid-template-columns:repeat(auto-fill,minmax(8.5rem,1fr));gap:.5rem 1rem;"
        "margin:0}\n.card dd{margin:0;font-size:1.2rem;font-weight:bold}\n.card .share{font-weight:normal}\n"
        "</style>\n");
}

namespace {

// href and label go out unescaped, so they must be literals that are already valid HTML.
void writeNavItem(TextFile& file, const char* href, const char* label, const char* current) {
    writeLiteral(file, "<li><a href=\"");
    writeLiteral(file, href);
    // aria-current marks the page's own item. When current equals none of the names, no item is
    // marked.
    writeLiteral(file, sameString(href, current) ? "\" aria-current=\"page\">" : "\">");
    writeLiteral(file, label);
    writeLiteral(file, "</a></li>");
}

void writeTurnItem(TextFile& file, int turn, const char* label) {
    writeLiteral(file, "<li><a href=\"");
    writeTurnPageName(file, turn);
    writeLiteral(file, "\">");
    writeLiteral(file, label);
    writeNumber(file, turn);
    writeLiteral(file, "</a></li>");
}

} // namespace

// The item is built as a text, not written straight to a file, so that a page whose next turn is
// known from the start and one filled in later hold the same bytes.
Text nextTurnItem(int turn) {
    Text item = textOf("<li><a href=\"turn-");
    appendNumber(item, turn, 0);
    appendLiteral(item, ".html\">Next: turn ");
    appendNumber(item, turn, 0);
    appendLiteral(item, "</a></li>");
    return item;
}

void writeSiteNav(TextFile& file, const SiteLinks& links, const char* current, bool turnPage) {
    writeLiteral(file, "<nav class=\"site\" aria-label=\"Site\"><ul>");
    writeNavItem(file, "index.html", "Latest turn", current);
    // Turn 0 is a turn like the others; only a negative number means none.
    if (links.previous >= 0) {
        writeTurnItem(file, links.previous, "Previous: turn ");
    }
    if (links.next >= 0) {
        writeText(file, nextTurnItem(links.next));
    } else if (turnPage) {
        writeLiteral(file, nextTurnMark);
    }
    writeNavItem(file, "turns.html", "All turns", current);
    writeNavItem(file, "empires.html", "Empires", current);
    writeNavItem(file, "classic.html", "Classic view", current);
    writeNavItem(file, "feed.atom", "Atom feed", current);
    writeNavItem(file, "feed.json", "JSON feed", current);
    writeLiteral(file, "</ul></nav>\n");
}

void writeTargetStyle(TextFile& file, const int* ids, int count) {
    // The targets are empty spans, and absolute positioning takes them out of the page's flow.
    writeLiteral(file, "<style>\n.target{position:absolute}\n");
    for (int i = 0; i < count; ++i) {
        // 0 marks no empire. writeTargets skips it as well, so rules and targets stay in pairs.
        if (ids[i] == 0) {
            continue;
        }
        // For ID 7 the rules apply while "#e7" is the address's target: rows of class x7 get an
        // outline, groups of class e without x7 fade, and the paths in x7 thicken. The row classes
        // come from the page's tables, so the names must agree with them.
        writeLiteral(file, ":root:has(#e");
        writeNumber(file, ids[i]);
        writeLiteral(file, ":target) tr.x");
        writeNumber(file, ids[i]);
        writeLiteral(file,
                     "{outline:3px solid currentColor;outline-offset:-3px;font-weight:bold}\n:root:has(#e");
        writeNumber(file, ids[i]);
        writeLiteral(file, ":target) g.e:not(.x");
        writeNumber(file, ids[i]);
        writeLiteral(file, "){opacity:.2}\n:root:has(#e");
        writeNumber(file, ids[i]);
        writeLiteral(file, ":target) g.x");
        writeNumber(file, ids[i]);
        writeLiteral(file, " path{stroke-width:9}\n");
    }
    writeLiteral(file, "</style>\n");
}

// An id may stand only once in an HTML page, so the caller passes each ID once, and the page must
// also carry writeTargetStyle's rules for the targets to show anything.
void writeTargets(TextFile& file, const int* ids, int count) {
    for (int i = 0; i < count; ++i) {
        if (ids[i] != 0) {
            writeLiteral(file, "<span class=\"target\" id=\"e");
            writeNumber(file, ids[i]);
            writeLiteral(file, "\"></span>");
        }
    }
    writeLiteral(file, "\n");
}
