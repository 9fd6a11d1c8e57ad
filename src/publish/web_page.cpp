// The rankings as one self-contained HTML5 page.
#include "publish/web_page.hpp"

#include "config/rank_config.hpp"
#include "history/history_turn.hpp"
#include "publish/history_charts.hpp"
#include "publish/page_style.hpp"
#include "publish/published_text.hpp"
#include "publish/standings.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"
#include "support/version.hpp"

namespace {

enum class PageTable : std::uint8_t { byId, byPlanets, byProduction };

void writeHtmlText(TextFile& file, const Text& text) {
    writeConvertedText(file, text, Escaping::html);
}

void writeCell(TextFile& file, std::int64_t value) {
    writeLiteral(file, "<td class=\"n\">");
    writeNumber(file, value);
    writeLiteral(file, "</td>");
}

// "▲2" and the like for the eye, and words for a screen reader.
void writeMovement(TextFile& file, int slot, bool planets) {
    writeLiteral(file, "<td class=\"n\">");
    if (standings.isNew[slot]) {
        writeLiteral(file, "new<span class=\"sr\"> this turn</span></td>");
        return;
    }
    int moved = planets ? rankMovement(standings.planetsRank[slot], standings.lastPlanetsRank[slot])
                        : rankMovement(standings.productionRank[slot], standings.lastProductionRank[slot]);
    if (moved == 0) {
        writeLiteral(
            file, "<span aria-hidden=\"true\">\xE2\x80\x93</span><span class=\"sr\">no change</span></td>");
        return;
    }
    writeLiteral(file, moved > 0 ? "<span aria-hidden=\"true\">\xE2\x96\xB2"
                                 : "<span aria-hidden=\"true\">\xE2\x96\xBC");
    writeNumber(file, moved > 0 ? moved : -moved);
    writeLiteral(file, moved > 0 ? "</span><span class=\"sr\">up " : "</span><span class=\"sr\">down ");
    writeNumber(file, moved > 0 ? moved : -moved);
    writeLiteral(file, "</span></td>");
}

void writeHead(TextFile& file, PageTable table) {
    writeLiteral(file,
                 "<thead><tr><th scope=\"col\">Empire</th><th scope=\"col\" class=\"n\">ID</th>"
                 "<th scope=\"col\" class=\"n\">Planets</th><th scope=\"col\" class=\"n\">Last</th>"
                 "<th scope=\"col\" class=\"n\">%</th><th scope=\"col\" class=\"n\">Production</th>"
                 "<th scope=\"col\" class=\"n\">Last</th><th scope=\"col\" class=\"n\">%</th>"
                 "<th scope=\"col\">Status</th>");
    switch (table) {
    case PageTable::byId:
        writeLiteral(file,
                     "<th scope=\"col\" class=\"n\">Planet rank</th><th scope=\"col\" class=\"n\">Production "
                     "rank</th>");
        break;
    case PageTable::byPlanets:
    case PageTable::byProduction:
        writeLiteral(file, "<th scope=\"col\" class=\"n\">Rank</th><th scope=\"col\" class=\"n\">Move</th>");
        break;
    }
    writeLiteral(file, "</tr></thead>\n<tbody>\n");
}

void writeRow(TextFile& file, PageTable table, int slot) {
    const PlayerRecord& empire = standings.empires[slot];
    writeLiteral(file, empire.alive != 0 ? "<tr class=\"alive\"><th scope=\"row\">"
                                         : "<tr class=\"dead\"><th scope=\"row\">");
    writeConvertedName(file, empire.name, Escaping::html);
    writeLiteral(file, "</th>");
    writeCell(file, empire.id);
    writeCell(file, empire.planetsCurrent);
    writeCell(file, empire.planetsLast);
    writeCell(file, shownPercent(empire.planetsCurrent, totalPlanets));
    writeCell(file, empire.productionCurrent);
    writeCell(file, empire.productionLast);
    writeCell(file, shownPercent(empire.productionCurrent, totalProduction));
    writeLiteral(file, empire.alive != 0 ? "<td>Alive</td>" : "<td>Dead</td>");
    switch (table) {
    case PageTable::byId:
        writeMovement(file, slot, true);
        writeMovement(file, slot, false);
        break;
    case PageTable::byPlanets:
        writeCell(file, standings.planetsRank[slot]);
        writeMovement(file, slot, true);
        break;
    case PageTable::byProduction:
        writeCell(file, standings.productionRank[slot]);
        writeMovement(file, slot, false);
        break;
    }
    writeLiteral(file, "</tr>\n");
}

void writeTable(TextFile& file, PageTable table, const char* caption, const std::uint8_t* order) {
    writeLiteral(file, "<div class=\"scroll\"><table>\n<caption>");
    writeLiteral(file, caption);
    writeLiteral(file, "</caption>\n");
    writeHead(file, table);
    for (int i = 0; i < standings.count; ++i) {
        writeRow(file, table, order[i]);
    }
    writeLiteral(file, "</tbody>\n<tfoot><tr><th scope=\"row\">Total</th><td></td>");
    writeCell(file, totalPlanets);
    writeLiteral(file, "<td></td><td></td>");
    writeCell(file, totalProduction);
    writeLiteral(file, "<td></td><td></td><td></td><td></td><td></td></tr></tfoot>\n</table></div>\n");
}

// The listing's title, or for a listing without one "Kyvorath rankings"
// and the presenter.
void writePageTitle(TextFile& file) {
    if (listingTitle.length > 0) {
        writeHtmlText(file, listingTitle);
        return;
    }
    writeLiteral(file, "Kyvorath rankings, ");
    writeHtmlText(file, rankConfig.presenterName);
}

// The title and a line of news for the previews of chat and social links:
// who leads, with what, on which turn.
void writePreview(TextFile& file) {
    writeLiteral(file, "<meta property=\"og:title\" content=\"");
    writePageTitle(file);
    writeLiteral(file, "\">\n<meta property=\"og:description\" content=\"");
    if (standings.count == 0) {
        writeLiteral(file, "No empire is ranked yet.");
    } else {
        const PlayerRecord& leader = standings.empires[standings.byPlanets[0]];
        writeConvertedName(file, leader.name, Escaping::html);
        writeLiteral(file, " leads with ");
        writeNumber(file, leader.planetsCurrent);
        writeLiteral(file, " planets and ");
        writeNumber(file, leader.productionCurrent);
        writeLiteral(file, " production points");
        if (historyTurn.turn > 0) {
            writeLiteral(file, " on turn ");
            writeNumber(file, historyTurn.turn);
        }
        writeLiteral(file, ".");
    }
    writeLiteral(file, "\">\n");
}

} // namespace

bool writeWebPage(TextFile& file, const Text& historyPath) {
    writeLiteral(file,
                 "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                 "<meta name=\"generator\" content=\"");
    writeLiteral(file, programTitle);
    writeLiteral(file, "\">\n<title>");
    writePageTitle(file);
    writeLiteral(file, "</title>\n");
    writePreview(file);
    writePageStyle(file, historyTurn.chartedTurns > 0);
    writeLiteral(file, "</head>\n<body>\n<main>\n<h1>");
    writePageTitle(file);
    writeLiteral(file, "</h1>\n<p class=\"presenter\">Presented to you by ");
    writeHtmlText(file, rankConfig.presenterName);
    writeLiteral(file, "</p>\n");
    writeTable(file, PageTable::byId, "Player Rankings by ID", standings.byId);
    writeTable(file, PageTable::byPlanets, "Player Rankings by Planet Ownership", standings.byPlanets);
    writeTable(file, PageTable::byProduction, "Player Rankings by Production Points", standings.byProduction);
    bool read = historyTurn.chartedTurns == 0 || writeHistoryCharts(file, historyPath);
    writeLiteral(file, "</main>\n</body>\n</html>\n");
    return read;
}
