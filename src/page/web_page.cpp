// The rankings as one self-contained HTML5 page.
#include "page/web_page.hpp"

#include "chart/chart_data.hpp"
#include "chart/form_line.hpp"
#include "chart/history_charts.hpp"
#include "page/page_footer.hpp"
#include "page/page_style.hpp"
#include "page/site_links.hpp"
#include "publish/published_text.hpp"

namespace {

enum class PageTable : std::uint8_t { byId, byPlanets, byProduction };

void writeHtmlText(TextFile& file, const Text& text) {
    writeConvertedText(file, text, Escaping::html);
}

// The data cells stand right-aligned, as numbers do (the style sets the
// status, in words, left).
void writeCell(TextFile& file, std::int64_t value) {
    writeLiteral(file, "<td>");
    writeNumber(file, value);
    writeLiteral(file, "</td>");
}

void writeMoveCell(TextFile& file, const PageSource& source, int slot, bool planets) {
    writeLiteral(file, "<td>");
    writeMove(file, source, slot, planets);
    writeLiteral(file, "</td>");
}

// The table by ID: the place and its move in one cell.
void writeRankCell(TextFile& file, const PageSource& source, int slot, bool planets) {
    writeLiteral(file, "<td>");
    writeNumber(file, planets ? source.standings.planetsRank[slot] : source.standings.productionRank[slot]);
    writeLiteral(file, " ");
    writeMove(file, source, slot, planets);
    writeLiteral(file, "</td>");
}

constexpr char valueHeads[] =
    "<th scope=\"col\" class=\"n\">ID</th><th scope=\"col\" class=\"n\">Planets</th>"
    "<th scope=\"col\" class=\"n\">Last</th><th scope=\"col\" class=\"n\">%</th>"
    "<th scope=\"col\" class=\"n\">Production</th><th scope=\"col\" class=\"n\">Last</th>"
    "<th scope=\"col\" class=\"n\">%</th><th scope=\"col\">Status</th>";

// The tables by planets and by production start with the place and its
// move; the table by ID ends with both places. With a history, each ends
// with the form of the last turns.
void writeHead(TextFile& file, PageTable table, bool form) {
    if (table == PageTable::byId) {
        writeLiteral(file, "<thead><tr><th scope=\"col\">Empire</th>");
        writeLiteral(file, valueHeads);
        writeLiteral(file,
                     "<th scope=\"col\" class=\"n\">Planet rank</th>"
                     "<th scope=\"col\" class=\"n\">Production rank</th>");
    } else {
        writeLiteral(file,
                     "<thead><tr><th scope=\"col\" class=\"n\">Rank</th><th scope=\"col\" "
                     "class=\"n\">Move</th><th scope=\"col\">Empire</th>");
        writeLiteral(file, valueHeads);
    }
    if (form) {
        writeLiteral(file, table == PageTable::byId ? "<th scope=\"col\">Form by planets</th>"
                                                    : "<th scope=\"col\">Form</th>");
    }
    writeLiteral(file, "</tr></thead>\n<tbody>\n");
}

// An empire that left the game shows no ID and no place: it has neither
// in this turn's listing.
void writeValues(TextFile& file, const PageSource& source, const PlayerRecord& empire, bool left) {
    if (left) {
        writeLiteral(file, "<td></td>");
    } else {
        writeCell(file, empire.id);
    }
    writeCell(file, empire.planetsCurrent);
    writeCell(file, empire.planetsLast);
    writeCell(file, shownPercent(empire.planetsCurrent, source.roster.totalPlanets));
    writeCell(file, empire.productionCurrent);
    writeCell(file, empire.productionLast);
    writeCell(file, shownPercent(empire.productionCurrent, source.roster.totalProduction));
    writeLiteral(file, left ? "<td>Left</td>" : empire.alive != 0 ? "<td>Alive</td>" : "<td>Dead</td>");
}

constexpr char noPlaceCells[] = "<td></td><td></td>";

// Whether the tables show the form: when the page has the game's course.
bool hasForm(const PageSource& source) {
    return source.history.turn.chartedTurns > 0;
}

void writeRow(TextFile& file, const PageSource& source, PageTable table, int slot) {
    const PlayerRecord& empire = source.standings.empires[slot];
    bool left = source.standings.left[slot];
    // On the site each row carries its empire's mark, and the table by ID
    // links each empire's page (the rankings, whose rows stand closer on a
    // phone, leave it to that table).
    bool marked = source.site != nullptr && empire.id != 0;
    bool linked = marked && table == PageTable::byId;
    writeLiteral(file, left                ? "<tr class=\"left"
                       : empire.alive != 0 ? "<tr class=\"alive"
                                           : "<tr class=\"dead");
    if (marked) {
        writeLiteral(file, " x");
        writeNumber(file, empire.id);
    }
    writeLiteral(file, "\">");
    if (table != PageTable::byId && left) {
        writeLiteral(file, noPlaceCells);
    } else if (table != PageTable::byId) {
        bool planets = table == PageTable::byPlanets;
        writeCell(file, planets ? source.standings.planetsRank[slot] : source.standings.productionRank[slot]);
        writeMoveCell(file, source, slot, planets);
    }
    writeLiteral(file, "<th scope=\"row\">");
    if (linked) {
        writeLiteral(file, "<a href=\"");
        writeEmpirePageName(file, empire.id);
        writeLiteral(file, "\">");
    }
    writeConvertedName(file, empire.name, Escaping::html);
    writeLiteral(file, linked ? "</a></th>" : "</th>");
    writeValues(file, source, empire, left);
    if (table == PageTable::byId && left) {
        writeLiteral(file, noPlaceCells);
    } else if (table == PageTable::byId) {
        writeRankCell(file, source, slot, true);
        writeRankCell(file, source, slot, false);
    }
    // An empire that left the game has no form this turn.
    if (hasForm(source) && left) {
        writeLiteral(file, "<td></td>");
    } else if (hasForm(source)) {
        writeFormCell(file, source.standings, slot, table != PageTable::byProduction);
    }
    writeLiteral(file, "</tr>\n");
}

// The rankings' classes tell a phone which of their columns to show.
constexpr const char* tableClasses[] = {"ids", "ranks pl", "ranks pr"};

void writeTable(TextFile& file, const PageSource& source, PageTable table, const char* caption,
                const std::uint8_t* order) {
    if (table != PageTable::byId) {
        // On a phone the rankings show their own columns; the rest unfold.
        writeLiteral(file,
                     "<details class=\"cols\"><summary>Every column of the next table</summary></details>\n");
    }
    // The box scrolls a table wider than the window, so it takes the focus
    // to scroll by keyboard too.
    writeLiteral(file, "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"");
    writeLiteral(file, caption);
    writeLiteral(file, "\"><table class=\"");
    writeLiteral(file, tableClasses[static_cast<int>(table)]);
    writeLiteral(file, "\">\n<caption>");
    writeLiteral(file, caption);
    writeLiteral(file, "</caption>\n");
    writeHead(file, table, hasForm(source));
    for (int i = 0; i < source.standings.count; ++i) {
        writeRow(file, source, table, order[i]);
    }
    writeLiteral(file, table == PageTable::byId ? "</tbody>\n<tfoot><tr><th scope=\"row\">Total</th><td></td>"
                                                : "</tbody>\n<tfoot><tr><td></td><td></td><th "
                                                  "scope=\"row\">Total</th><td></td>");
    writeCell(file, source.roster.totalPlanets);
    writeLiteral(file, "<td></td><td></td>");
    writeCell(file, source.roster.totalProduction);
    writeLiteral(file, table == PageTable::byId ? "<td></td><td></td><td></td><td></td><td></td>"
                                                : "<td></td><td></td><td></td>");
    writeLiteral(file, hasForm(source) ? "<td></td></tr></tfoot>\n</table></div>\n"
                                       : "</tr></tfoot>\n</table></div>\n");
}

// The listing's title, or for a listing without one "Kyvorath rankings"
// and the presenter.
void writePageTitle(TextFile& file, const PageSource& source) {
    if (source.roster.listingTitle.length > 0) {
        writeHtmlText(file, source.roster.listingTitle);
        return;
    }
    writeLiteral(file, "Kyvorath rankings, ");
    writeHtmlText(file, source.config.presenterName);
}

// The title and a line of news for the previews of chat and social links:
// who leads, with what, on which turn.
void writePreview(TextFile& file, const PageSource& source) {
    writeLiteral(file, "<meta property=\"og:title\" content=\"");
    writePageTitle(file, source);
    writeLiteral(file, "\">\n<meta property=\"og:description\" content=\"");
    if (source.standings.count == 0) {
        writeLiteral(file, "No empire is ranked yet.");
    } else {
        const PlayerRecord& leader = source.standings.empires[source.standings.byPlanets[0]];
        writeConvertedName(file, leader.name, Escaping::html);
        writeLiteral(file, " leads with ");
        writeNumber(file, leader.planetsCurrent);
        writeLiteral(file, " planets and ");
        writeNumber(file, leader.productionCurrent);
        writeLiteral(file, " production points");
        if (shownTurn(source) >= 0) {
            writeLiteral(file, " on turn ");
            writeNumber(file, shownTurn(source));
        }
        writeLiteral(file, ".");
    }
    writeLiteral(file, "\">\n");
}

// The IDs of the ranked empires, each once, for the marks of the site.
int rankedIds(const Standings& standings, int (&ids)[maxPlayers]) {
    int count = 0;
    for (int i = 0; i < standings.count; ++i) {
        int id = standings.empires[standings.byId[i]].id;
        bool seen = id == 0;
        for (int j = 0; j < count && !seen; ++j) {
            seen = ids[j] == id;
        }
        if (!seen) {
            ids[count++] = id;
        }
    }
    return count;
}

void writeSiteHead(TextFile& file, const PageSource& source) {
    int ids[maxPlayers];
    int count = rankedIds(source.standings, ids);
    writeSiteHeadLinks(file);
    writeCanonicalLinks(file, *source.site, "turn-", source.site->turn);
    writeTargetStyle(file, ids, count);
}

void writeSiteTop(TextFile& file, const PageSource& source, const char* current) {
    int ids[maxPlayers];
    int count = rankedIds(source.standings, ids);
    writeTargets(file, ids, count);
    writeSiteNav(file, *source.site, current, true);
    writeLiteral(file, "<section class=\"news\" aria-labelledby=\"news\"><h2 id=\"news\">News of turn ");
    writeNumber(file, source.site->turn);
    writeLiteral(file, source.site->corrected ? " (corrected)</h2>\n" : "</h2>\n");
    writeBytes(file, source.site->news->html, source.site->news->length);
    writeLiteral(file, "\n</section>\n");
}

} // namespace

void writeMove(TextFile& file, const PageSource& source, int slot, bool planets) {
    if (source.standings.isNew[slot]) {
        writeLiteral(file, "new<span class=\"sr\"> this turn</span>");
        return;
    }
    int moved =
        planets
            ? rankMovement(source.standings.planetsRank[slot], source.standings.lastPlanetsRank[slot])
            : rankMovement(source.standings.productionRank[slot], source.standings.lastProductionRank[slot]);
    // The arrow or dash is the style's, which a screen reader passes over.
    if (moved == 0) {
        writeLiteral(file, "<span class=\"nc\"><span class=\"sr\">no change</span></span>");
        return;
    }
    writeLiteral(file, moved > 0 ? "<span class=\"up\"><span class=\"sr\">up </span>"
                                 : "<span class=\"down\"><span class=\"sr\">down </span>");
    writeNumber(file, moved > 0 ? moved : -moved);
    writeLiteral(file, "</span>");
}

bool writeWebPage(TextFile& file, const PageSource& source, const PublishedPaths& paths, long long madeAt) {
    // The tables' form comes from the courses: a page of the site has them
    // from its archive of the turns, the page --html writes reads the history.
    if (hasForm(source) && source.site == nullptr && !gatherHistoryCharts(source.standings, source.history)) {
        return false;
    }
    writePageStart(file);
    writePageTitle(file, source);
    writeLiteral(file, "</title>\n");
    writePreview(file, source);
    writePageStyle(file, source.config, source.history.turn.chartedTurns > 0);
    bool anyLeft = false;
    for (int slot = 0; slot < source.standings.count; ++slot) {
        anyLeft = anyLeft || source.standings.left[slot];
    }
    if (anyLeft) {
        writeLeftRowStyle(file, source.config);
    }
    if (source.site != nullptr) {
        writeSiteHead(file, source);
    }
    writeLiteral(file, "</head>\n<body>\n<main>\n<h1>");
    writePageTitle(file, source);
    writeLiteral(file, "</h1>\n<p class=\"presenter\">Presented to you by ");
    writeHtmlText(file, source.config.presenterName);
    writeLiteral(file, "</p>\n");
    if (source.site != nullptr) {
        writeSiteTop(file, source, "");
    }
    writeTable(file, source, PageTable::byId, "Player Rankings by ID", source.standings.byId);
    writeTable(file, source, PageTable::byPlanets, "Player Rankings by Planet Ownership",
               source.standings.byPlanets);
    writeTable(file, source, PageTable::byProduction, "Player Rankings by Production Points",
               source.standings.byProduction);
    if (hasForm(source)) {
        writeCourseCharts(file, source.history.turn);
    }
    writeLiteral(file, "</main>\n");
    writePageFooter(file, paths, madeAt);
    writeLiteral(file, "</body>\n</html>\n");
    return true;
}
