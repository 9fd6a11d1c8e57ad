// The site's lists of its turns' and its empires' pages.
#include "site/turns_page.hpp"

#include "chart/empire_status.hpp"
#include "page/page_footer.hpp"
#include "page/page_style.hpp"
#include "page/site_links.hpp"
#include "page/turn_summary.hpp"
#include "publish/published_text.hpp"
#include "support/game_turn.hpp"

namespace {

// The lists' words read from the left, their numbers from the right.
constexpr char listStyle[] = "<style>\n.turns td,.empires td:nth-child(7){text-align:left}\n</style>\n";

// A list's page up to its table's rows: its title as the heading, the
// site's navigation with the page itself (name) marked current, and the
// table's head.
void writeListStart(TextFile& file, const PageSource& source, const char* title, const char* name,
                    const char* table, bool anyLeft) {
    writePageStart(file);
    // The title goes out as it stands in three places, the title element, the heading and the
    // region's label, so it must be text that needs no HTML escaping.
    writeLiteral(file, title);
    writeLiteral(file, "</title>\n");
    writePageStyle(file, source.config, false);
    if (anyLeft) {
        writeLeftRowStyle(file, source.config);
    }
    writeSiteHeadLinks(file);
    writeCanonicalLinks(file, *source.site, name, -1);
    writeLiteral(file, listStyle);
    writeLiteral(file, "</head>\n<body>\n<main>\n<h1>");
    writeLiteral(file, title);
    writeLiteral(file, "</h1>\n");
    writeSiteNav(file, *source.site, name, false);
    writeLiteral(file, "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"");
    writeLiteral(file, title);
    writeLiteral(file, "\">");
    // The table argument opens the table, its head and the head's row, and stops after the last
    // heading cell; the closing tags for the row and the head follow here.
    writeLiteral(file, table);
    writeLiteral(file, "</tr></thead>\n<tbody>\n");
}

// Closes what writeListStart left open, innermost first, so the two must be changed together.
void writeListEnd(TextFile& file, const PageSource& source, long long madeAt) {
    writeLiteral(file, "</tbody>\n</table></div>\n</main>\n");
    writePageFooter(file, siteFiles(*source.site), madeAt);
    writeLiteral(file, "</body>\n</html>\n");
}

void writeTitleCell(TextFile& file, const Text* title) {
    writeLiteral(file, "<td>");
    if (title != nullptr) {
        // The title's mention of its turn is taken out into a copy, since the row's first cell
        // already names the turn; the listing's own text stays as it was.
        Text rest{};
        rest.length = titleWithoutTurn(title->bytes, title->length, rest.bytes);
        writeConvertedText(file, rest, Escaping::html);
    }
    writeLiteral(file, "</td>");
}

// The leader, the biggest mover and the eliminated of a turn's ranking.
void writeSummaryCells(TextFile& file, const TurnLine& line) {
    // All three cells are written even when there is nothing to say, so that the columns stay in
    // line.
    writeLiteral(file, "<td>");
    if (line.leader != nullptr) {
        writeConvertedName(file, *line.leader, Escaping::html);
        writeLiteral(file, ", ");
        writeNumber(file, line.leaderPlanets);
        writeLiteral(file, line.leaderPlanets == 1 ? " planet" : " planets");
    }
    writeLiteral(file, "</td><td>");
    if (line.mover != nullptr) {
        writeConvertedName(file, *line.mover, Escaping::html);
        // The sign of moved picks the word and is then dropped: -3 reads "down 3".
        writeLiteral(file, line.moved > 0 ? ", up " : ", down ");
        writeNumber(file, line.moved > 0 ? line.moved : -line.moved);
        writeLiteral(file, line.moverByPlanets ? " by planets" : " by production");
    }
    writeLiteral(file, "</td><td>");
    for (int i = 0; i < line.eliminatedCount; ++i) {
        writeLiteral(file, i == 0 ? "" : ", ");
        writeConvertedName(file, *line.eliminated[i], Escaping::html);
    }
    writeLiteral(file, "</td>");
}

// Where an empire stands in the list: the alive by place, then the dead,
// then those who left, each of the last two the latest first, then by ID.
struct EmpireOrder {
    // Groups are 0 for alive, 1 for dead and 2 for left; key is the place by planets in group 0
    // and the negated last turn in the others.
    int group;
    int key;
    int id;
};

// How the empire stands: as the archive of the turns tells it, or, for
// one the archive does not know, as this turn ranks it.
EmpireState stateOf(const Standings& standings, const ListedEmpire& empire) {
    // The archive's word comes first, even when this turn has a slot for the empire. Without it, a
    // slot tells alive from dead, and no slot means the empire left.
    if (empire.empire >= 0) {
        return empireStatus(empire.empire).state;
    }
    bool alive = empire.slot >= 0 && standings.empires[empire.slot].alive != 0;
    return alive ? EmpireState::alive : empire.slot >= 0 ? EmpireState::dead : EmpireState::left;
}

EmpireOrder orderOf(const Standings& standings, const ListedEmpire& empire) {
    int last = empire.empire >= 0 ? empireStatus(empire.empire).lastTurn : 0;
    switch (stateOf(standings, empire)) {
    case EmpireState::alive:
        return EmpireOrder{0, empire.slot >= 0 ? standings.planetsRank[empire.slot] : 0, empire.id};
    case EmpireState::dead:
        // Negating the last turn puts the latest first under an ascending sort: turns 52 and 40
        // become -52 and -40. An empire the archive does not know has key 0 and so comes after
        // those with a known last turn.
        return EmpireOrder{1, -last, empire.id};
    case EmpireState::left:
        break;
    }
    return EmpireOrder{2, -last, empire.id};
}

bool before(const EmpireOrder& a, const EmpireOrder& b) {
    // The ID settles equal places or turns, so the order does not depend on how the empires were
    // handed in.
    return a.group != b.group ? a.group < b.group : a.key != b.key ? a.key < b.key : a.id < b.id;
}

void writeNumberCell(TextFile& file, bool shown, std::int64_t value) {
    writeLiteral(file, "<td>");
    if (shown) {
        writeNumber(file, value);
    }
    writeLiteral(file, "</td>");
}

void writeStatusCell(TextFile& file, const char* state, int turn) {
    writeLiteral(file, "<td>");
    writeLiteral(file, state);
    if (turn > 0) {
        // The first letter of the state chooses the wording, as in "Dead since turn 40" or "Left
        // after turn 52"; renaming the states in writeEmpireRow would change it. A turn of 0
        // leaves the state alone in the cell.
        writeLiteral(file, state[0] == 'D' ? " since turn " : " after turn ");
        writeNumber(file, turn);
    }
    writeLiteral(file, "</td>");
}

// Writes nine cells in the order of the head in writeEmpiresPage. The status must stay the
// seventh, because listStyle aligns that column by its position.
void writeEmpireRow(TextFile& file, const Standings& standings, const ListedEmpire& empire, int group) {
    const EmpireStatus* status = empire.empire >= 0 ? &empireStatus(empire.empire) : nullptr;
    writeLiteral(file, group == 0   ? "<tr class=\"alive\">"
                       : group == 1 ? "<tr class=\"dead\">"
                                    : "<tr class=\"left\">");
    writeLiteral(file, "<th scope=\"row\"><a href=\"");
    writeEmpirePageName(file, empire.id);
    writeLiteral(file, "\">");
    writeConvertedName(file, empire.name, Escaping::html);
    writeLiteral(file, "</a></th>");
    writeNumberCell(file, true, empire.id);
    bool ranked = empire.slot >= 0;
    // The values below are read before writeNumberCell decides whether to show them, so an
    // unranked empire needs an index within the arrays; with slot 0 another empire's numbers are
    // read but never written.
    int slot = ranked ? empire.slot : 0;
    writeNumberCell(file, ranked, standings.planetsRank[slot]);
    writeNumberCell(file, ranked, standings.productionRank[slot]);
    writeNumberCell(file, ranked, standings.empires[slot].planetsCurrent);
    writeNumberCell(file, ranked, standings.empires[slot].productionCurrent);
    const char* state = group == 0 ? "Alive" : group == 1 ? "Dead" : "Left";
    writeStatusCell(file, state,
                    status == nullptr || group == 0 ? 0
                    : group == 1                    ? status->deadSince
                                                    : status->lastTurn);
    writeNumberCell(file, status != nullptr && status->firstTurn > 0,
                    status != nullptr ? status->firstTurn : 0);
    writeNumberCell(file, status != nullptr && status->lastTurn > 0,
                    status != nullptr ? status->lastTurn : 0);
    writeLiteral(file, "</tr>\n");
}

} // namespace

// The line holds pointers to names inside standings, so standings must outlive it and stay
// unchanged while the line is in use.
TurnLine turnLineOf(const Standings& standings) {
    TurnSummary summary = summarizeTurn(standings);
    TurnLine line{};
    if (summary.leader >= 0) {
        line.leader = &standings.empires[summary.leader].name;
        line.leaderPlanets = standings.empires[summary.leader].planetsCurrent;
    }
    if (summary.mover >= 0) {
        line.mover = &standings.empires[summary.mover].name;
        line.moved = summary.moved;
        line.moverByPlanets = summary.moverByPlanets;
    }
    // Walking byId rather than the slots gives the eliminated in ID order.
    for (int i = 0; i < standings.count; ++i) {
        int slot = standings.byId[i];
        if (summary.eliminated[slot]) {
            line.eliminated[line.eliminatedCount++] = &standings.empires[slot].name;
        }
    }
    return line;
}

void writeTurnsPage(TextFile& file, const PageSource& source, ListedTurnOf turnOf, void* context,
                    long long madeAt) {
    const SiteLinks& links = *source.site;
    writeListStart(
        file, source, "All turns", "turns.html",
        "<table class=\"turns\">\n<thead><tr><th scope=\"col\">Turn</th><th scope=\"col\">Title</th>"
        "<th scope=\"col\">Leader</th><th scope=\"col\">Biggest mover</th>"
        "<th scope=\"col\">Eliminated</th>",
        false);
    // Runs backwards through the site's turn pages, so the last in the list gets the top row.
    for (int i = links.turnPageCount - 1; i >= 0; --i) {
        int turn = links.turnPages[i];
        // context is handed to turnOf untouched. What the answer points to is used only within
        // this pass, before the next call.
        ListedTurn listed = turnOf(turn, context);
        writeLiteral(file, "<tr><th scope=\"row\"><a href=\"");
        writeTurnPageName(file, turn);
        writeLiteral(file, "\">Turn ");
        writeNumber(file, turn);
        writeLiteral(file, listed.corrected ? "</a> (corrected)</th>" : "</a></th>");
        writeTitleCell(file, listed.title);
        if (listed.line != nullptr) {
            writeSummaryCells(file, *listed.line);
        } else {
            // Three empty cells take the place of the summary, keeping the row at the head's five
            // columns.
            writeLiteral(file, "<td></td><td></td><td></td>");
        }
        writeLiteral(file, "</tr>\n");
    }
    writeListEnd(file, source, madeAt);
}

void writeEmpiresPage(TextFile& file, const PageSource& source, const ListedEmpire* empires, int count,
                      long long madeAt) {
    const Standings& standings = source.standings;
    // Both arrays have 256 places, so count must not exceed 256.
    int order[256];
    EmpireOrder keys[256];
    bool anyLeft = false;
    // The sorting comes before any output, because the page's head needs to know whether some
    // empire has left in order to include the style for such rows.
    for (int i = 0; i < count; ++i) {
        EmpireOrder key = orderOf(standings, empires[i]);
        anyLeft = anyLeft || key.group == 2;
        // An insertion sort that moves keys and order together, leaving empires itself untouched.
        // With keys of group 0 place 2, group 1, and group 0 place 1, the third moves past both
        // and order becomes 2, 0, 1.
        int at = i;
        while (at > 0 && before(key, keys[at - 1])) {
            keys[at] = keys[at - 1];
            order[at] = order[at - 1];
            --at;
        }
        keys[at] = key;
        order[at] = i;
    }
    writeListStart(
        file, source, "Empires", "empires.html",
        "<table class=\"empires\">\n<thead><tr><th scope=\"col\">Empire</th>"
        "<th scope=\"col\" class=\"n\">ID</th><th scope=\"col\" class=\"n\">Place by planets</th>"
        "<th scope=\"col\" class=\"n\">Place by production</th><th scope=\"col\" class=\"n\">Planets</th>"
        "<th scope=\"col\" class=\"n\">Production</th><th scope=\"col\">Status</th>"
        "<th scope=\"col\" class=\"n\">First turn</th><th scope=\"col\" class=\"n\">Last turn</th>",
        anyLeft);
    for (int i = 0; i < count; ++i) {
        // After the sort, keys[i] belongs to the empire at order[i], not to empires[i].
        writeEmpireRow(file, standings, empires[order[i]], keys[i].group);
    }
    writeListEnd(file, source, madeAt);
}
