// The rankings as one self-contained HTML5 page.
#include "publish/web_page.hpp"

#include "config/rank_config.hpp"
#include "history/history_turn.hpp"
#include "publish/history_charts.hpp"
#include "publish/page_footer.hpp"
#include "publish/page_style.hpp"
#include "publish/published_text.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"
#include "roster/standings.hpp"
#include "support/version.hpp"

namespace {

// Writes a whole HTML page in one forward pass, from rankings held in shared globals such as
// standings, the totals and historyTurn, which must be filled before writeWebPage runs. It writes
// the head, then calls writeTable three times over the same empires, each time with a different
// order of slots, then the charts and the foot. A slot is the index that standings.empires and the
// rank arrays share. PageTable picks between two layouts of eleven columns each, which writeHead,
// writeRow and the total row in writeTable must all keep to.
enum class PageTable : std::uint8_t { byId, byPlanets, byProduction };

void writeHtmlText(TextFile& file, const Text& text) {
    writeConvertedText(file, text, Escaping::html);
}

void writeCell(TextFile& file, std::int64_t value) {
    writeLiteral(file, "<td class=\"n\">");
    writeNumber(file, value);
    writeLiteral(file, "</td>");
}

// "▲2" and the like for the eye, coloured, and words for a screen reader.
void writeMove(TextFile& file, int slot, bool planets) {
    // Tested first, because a new empire has no place of last turn to compare with.
    if (standings.isNew[slot]) {
        writeLiteral(file, "new<span class=\"sr\"> this turn</span>");
        return;
    }
    // A positive result is shown as a rise, a negative one as a fall.
    int moved = planets ? rankMovement(standings.planetsRank[slot], standings.lastPlanetsRank[slot])
                        : rankMovement(standings.productionRank[slot], standings.lastProductionRank[slot]);
    // An unmoved place gets an en dash, hidden from screen readers, which are given the words
    // instead.
    if (moved == 0) {
        writeLiteral(file,
                     "<span aria-hidden=\"true\">\xE2\x80\x93</span><span class=\"sr\">no change</span>");
        return;
    }
    // The span opened here is closed by the literal after the number. The arrows are UTF-8 bytes,
    // matching the charset the page declares.
    writeLiteral(file, moved > 0 ? "<span class=\"up\" aria-hidden=\"true\">\xE2\x96\xB2"
                                 : "<span class=\"down\" aria-hidden=\"true\">\xE2\x96\xBC");
    // The arrow already tells the direction, so the sign is dropped: a move of -3 shows a down
    // arrow and 3, then "down 3" for the screen reader.
    writeNumber(file, moved > 0 ? moved : -moved);
    writeLiteral(file, moved > 0 ? "</span><span class=\"sr\">up " : "</span><span class=\"sr\">down ");
    writeNumber(file, moved > 0 ? moved : -moved);
    writeLiteral(file, "</span>");
}

void writeMoveCell(TextFile& file, int slot, bool planets) {
    writeLiteral(file, "<td class=\"n\">");
    writeMove(file, slot, planets);
    writeLiteral(file, "</td>");
}

// The table by ID: the place and its move in one cell.
void writeRankCell(TextFile& file, int slot, bool planets) {
    writeLiteral(file, "<td class=\"n\">");
    writeNumber(file, planets ? standings.planetsRank[slot] : standings.productionRank[slot]);
    writeLiteral(file, " ");
    writeMove(file, slot, planets);
    writeLiteral(file, "</td>");
}

// These eight headings stand in the order of the eight cells writeValues writes. Changing one
// without the other puts values under the wrong heading.
constexpr char valueHeads[] =
    "<th scope=\"col\" class=\"n\">ID</th><th scope=\"col\" class=\"n\">Planets</th>"
    "<th scope=\"col\" class=\"n\">Last</th><th scope=\"col\" class=\"n\">%</th>"
    "<th scope=\"col\" class=\"n\">Production</th><th scope=\"col\" class=\"n\">Last</th>"
    "<th scope=\"col\" class=\"n\">%</th><th scope=\"col\">Status</th>";

// The tables by planets and by production start with the place and its
// move; the table by ID ends with both places.
void writeHead(TextFile& file, PageTable table) {
    // Both layouts come to eleven columns: name, eight values and two ranks here, or rank, move,
    // name and eight values in the other.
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
    writeLiteral(file, "</tr></thead>\n<tbody>\n");
}

void writeValues(TextFile& file, const PlayerRecord& empire) {
    writeCell(file, empire.id);
    writeCell(file, empire.planetsCurrent);
    writeCell(file, empire.planetsLast);
    // Whole-number division drops the fraction: 1 planet of 3 shows 33, so a column need not add
    // up to 100. A total of zero shows 0.
    writeCell(file, shownPercent(empire.planetsCurrent, totalPlanets));
    writeCell(file, empire.productionCurrent);
    writeCell(file, empire.productionLast);
    writeCell(file, shownPercent(empire.productionCurrent, totalProduction));
    writeLiteral(file, empire.alive != 0 ? "<td>Alive</td>" : "<td>Dead</td>");
}

void writeRow(TextFile& file, PageTable table, int slot) {
    const PlayerRecord& empire = standings.empires[slot];
    writeLiteral(file, empire.alive != 0 ? "<tr class=\"alive\">" : "<tr class=\"dead\">");
    // The ranking tables put place and move in two cells ahead of the name, while the table by ID
    // joins them in one cell for each ranking after the values.
    if (table != PageTable::byId) {
        bool planets = table == PageTable::byPlanets;
        writeCell(file, planets ? standings.planetsRank[slot] : standings.productionRank[slot]);
        writeMoveCell(file, slot, planets);
    }
    writeLiteral(file, "<th scope=\"row\">");
    writeConvertedName(file, empire.name, Escaping::html);
    writeLiteral(file, "</th>");
    writeValues(file, empire);
    if (table == PageTable::byId) {
        writeRankCell(file, slot, true);
        writeRankCell(file, slot, false);
    }
    writeLiteral(file, "</tr>\n");
}

void writeTable(TextFile& file, PageTable table, const char* caption, const std::uint8_t* order) {
    // The box scrolls a table wider than the window, so it takes the focus
    // to scroll by keyboard too.
    writeLiteral(file, "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"");
    // The caption goes out unescaped, here inside a quoted attribute and again as the table's
    // caption, so it must hold no quotes or markup characters.
    writeLiteral(file, caption);
    writeLiteral(file, table == PageTable::byId ? "\"><table class=\"ids\">\n<caption>"
                                                : "\"><table class=\"ranks\">\n<caption>");
    writeLiteral(file, caption);
    writeLiteral(file, "</caption>\n");
    writeHead(file, table);
    // order lists slots by place, and its first standings.count entries are read, so with no
    // empires the body stays empty and the total row still follows.
    for (int i = 0; i < standings.count; ++i) {
        writeRow(file, table, order[i]);
    }
    // The empty cells keep the totals under their columns. The one after "Total" stands under ID,
    // and the ranking tables need two more in front for Rank and Move.
    writeLiteral(file, table == PageTable::byId ? "</tbody>\n<tfoot><tr><th scope=\"row\">Total</th><td></td>"
                                                : "</tbody>\n<tfoot><tr><td></td><td></td><th "
                                                  "scope=\"row\">Total</th><td></td>");
    writeCell(file, totalPlanets);
    writeLiteral(file, "<td></td><td></td>");
    writeCell(file, totalProduction);
    // Fills the row up to eleven columns: Last, % and Status, and for the table by ID the two rank
    // columns as well.
    writeLiteral(file, table == PageTable::byId ? "<td></td><td></td><td></td><td></td><td></td>"
                                                : "<td></td><td></td><td></td>");
    writeLiteral(file, "</tr></tfoot>\n</table></div>\n");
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
    // Without empires there is no first place to look up, so this case must be split off before
    // byPlanets[0] is used.
    if (standings.count == 0) {
        writeLiteral(file, "No empire is ranked yet.");
    } else {
        // byPlanets holds slots, not records, so its first entry is looked up in empires to reach
        // the leader.
        const PlayerRecord& leader = standings.empires[standings.byPlanets[0]];
        writeConvertedName(file, leader.name, Escaping::html);
        writeLiteral(file, " leads with ");
        writeNumber(file, leader.planetsCurrent);
        writeLiteral(file, " planets and ");
        writeNumber(file, leader.productionCurrent);
        writeLiteral(file, " production points");
        // A turn of 0 counts as no known turn, and the sentence then ends after the production
        // points.
        if (historyTurn.turn > 0) {
            writeLiteral(file, " on turn ");
            writeNumber(file, historyTurn.turn);
        }
        writeLiteral(file, ".");
    }
    writeLiteral(file, "\">\n");
}

} // namespace

bool writeWebPage(TextFile& file, const Text& historyPath, const PublishedPaths& paths, long long madeAt) {
    writeLiteral(file,
                 "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                 "<meta name=\"generator\" content=\"");
    writeLiteral(file, programTitle);
    writeLiteral(file, "\">\n<title>");
    writePageTitle(file);
    writeLiteral(file, "</title>\n");
    writePreview(file);
    // The flag is the same condition that decides below whether charts are written, so the two
    // must change together.
    writePageStyle(file, historyTurn.chartedTurns > 0);
    writeLiteral(file, "</head>\n<body>\n<main>\n<h1>");
    writePageTitle(file);
    writeLiteral(file, "</h1>\n<p class=\"presenter\">Presented to you by ");
    writeHtmlText(file, rankConfig.presenterName);
    writeLiteral(file, "</p>\n");
    writeTable(file, PageTable::byId, "Player Rankings by ID", standings.byId);
    writeTable(file, PageTable::byPlanets, "Player Rankings by Planet Ownership", standings.byPlanets);
    writeTable(file, PageTable::byProduction, "Player Rankings by Production Points", standings.byProduction);
    // With no charted turns the history is not touched and the result is true. The result is held
    // rather than returned at once, so that the foot and the closing tags are written even when
    // the charts fail.
    bool read = historyTurn.chartedTurns == 0 || writeHistoryCharts(file, historyPath);
    writeLiteral(file, "</main>\n");
    writePageFooter(file, paths, madeAt);
    writeLiteral(file, "</body>\n</html>\n");
    return read;
}
