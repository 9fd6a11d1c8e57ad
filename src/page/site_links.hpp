// What a page of the site carries beyond the web page: the navigation
// between its pages, the turn's news, links from names to the empires'
// pages, and the marks that let "#e7" pick out empire 7's rows and lines.
#pragma once

#include "io/file/text_file.hpp"
#include "page/page_footer.hpp"
#include "page/turn_news.hpp"
#include "publish/published_text.hpp"

struct SiteLinks {
    // The game turn the page shows, and the turn pages before and after
    // it (-1 for none).
    int turn;
    int previous;
    int next;
    const TurnNews* news;
    // The turns that have a page, in rising order.
    const int* turnPages;
    int turnPageCount;
    // The address the site is served at (--site-url), or nullptr: the
    // feeds' links are absolute, and each page names its own.
    const Text* address = nullptr;
    // The page's turn was corrected after it was first published.
    bool corrected = false;
    // The site carries a copy of the JSON document beside its copy of the
    // history.
    bool document = false;
};

// The names of the site's copies of the history and of the JSON document,
// which every page's foot links.
inline constexpr char siteHistoryName[] = "history.csv";
inline constexpr char siteDocumentName[] = "rankings.json";
// The site's copies, for a page's foot.
PublishedPaths siteFiles(const SiteLinks& links);

// The longest address a site can be given, so that a page's name always
// fits after it.
inline constexpr int maxSiteAddress = 200;
// Whether the text is an address a site can be served at: http:// or
// https://, a host, a path of the characters an address holds as they are
// (or percent-encoded), no query and no fragment; at most maxSiteAddress
// bytes.
bool isSiteAddress(const Text& address);
// The address of a page of the site at that address: name, or head, the
// number and ".html" when number is 0 or more.
Text siteAddressOf(const Text& address, const char* name, int number);
// The link to a page of the site from its feeds: absolute where the site
// has an address, else the page's name alone.
void writeSiteLink(TextFile& file, const SiteLinks& links, const char* name, int number, Escaping escaping);
// A page's own address, for its head: its canonical link and og:url;
// nothing for a site without an address.
void writeCanonicalLinks(TextFile& file, const SiteLinks& links, const char* name, int number);

// Whether the turn has a page on the site.
bool hasTurnPage(const SiteLinks& links, int turn);

// The page name of a turn ("turn-53.html") and of an empire ("empire-7.html").
void writeTurnPageName(TextFile& file, int turn);
void writeEmpirePageName(TextFile& file, int id);
// The feeds' discovery links and the style of the site's links, for a
// page's head.
void writeSiteHeadLinks(TextFile& file);
// Where a turn's page without a next turn takes its link to the next turn
// when that turn comes (a comment, which no escaped text can hold).
inline constexpr char nextTurnMark[] = "<!--next-->";
// The site's navigation bar; current names the page it is on ("index.html");
// a turn's page holds the mark where its link to the next turn goes.
void writeSiteNav(TextFile& file, const SiteLinks& links, const char* current, bool turnPage);
// The item of that link, which the page holds in the mark's place.
Text nextTurnItem(int turn);
// The style that "#eN" in the address turns on: empire N's rows and lines
// stand out, the others' lines fade.
void writeTargetStyle(TextFile& file, const int* ids, int count);
// The empty targets "#eN" names, one per ID.
void writeTargets(TextFile& file, const int* ids, int count);
