// The page of one empire on the site.
#include "site/empire_page.hpp"

#include "chart/chart_data.hpp"
#include "chart/history_charts.hpp"
#include "page/page_footer.hpp"
#include "page/page_style.hpp"
#include "page/site_links.hpp"
#include "page/web_page.hpp"
#include "publish/published_text.hpp"

namespace {

void writeItem(TextFile& file, const char* term) {
    writeLiteral(file, "<dt>");
    writeLiteral(file, term);
    writeLiteral(file, "</dt><dd>");
}

// "turn 12", linking its page where the site has one: this turn through the
// front page, since its own page is renamed into place after the empires'.
void writeTurn(TextFile& file, int turn, const SiteLinks& links) {
    if (!hasTurnPage(links, turn)) {
        writeLiteral(file, "turn ");
        writeNumber(file, turn);
        return;
    }
    writeLiteral(file, "<a href=\"");
    if (turn == links.turn) {
        writeLiteral(file, "index.html");
    } else {
        writeTurnPageName(file, turn);
    }
    writeLiteral(file, "\">turn ");
    writeNumber(file, turn);
    writeLiteral(file, "</a>");
}

// What the course tells: the first point seen, the best place by each
// ranking (its first point), the biggest change in planets from one point
// to the next either way (-1 for none) and its size.
struct CourseRecord {
    int first;
    int bestPlanets;
    int bestProduction;
    int gainAt;
    int lossAt;
    std::int64_t gain;
    std::int64_t loss;
};

CourseRecord recordOf(const Course& course) {
    CourseRecord record{-1, -1, -1, -1, -1, 0, 0};
    int last = -1;
    for (int point = 0; point < charts.points; ++point) {
        if (!course.seen[point]) {
            continue;
        }
        record.first = record.first < 0 ? point : record.first;
        if (record.bestPlanets < 0 || course.planetRank[point] < course.planetRank[record.bestPlanets]) {
            record.bestPlanets = point;
        }
        if (record.bestProduction < 0 ||
            course.productionRank[point] < course.productionRank[record.bestProduction]) {
            record.bestProduction = point;
        }
        if (last >= 0) {
            std::int64_t change = static_cast<std::int64_t>(course.planets[point]) - course.planets[last];
            record.gainAt = change > record.gain ? point : record.gainAt;
            record.gain = change > record.gain ? change : record.gain;
            record.lossAt = change < record.loss ? point : record.lossAt;
            record.loss = change < record.loss ? change : record.loss;
        }
        last = point;
    }
    return record;
}

// "+7 on turn 12" (sign "+" or the minus sign), or "None" when at is -1.
void writeChange(TextFile& file, const char* sign, std::int64_t size, int at, const SiteLinks& links) {
    if (at < 0) {
        writeLiteral(file, "None");
        return;
    }
    writeLiteral(file, sign);
    writeNumber(file, size);
    writeLiteral(file, " on ");
    writeTurn(file, charts.shownTurn[at], links);
}

// The best place by a ranking, and the turn it was first held.
void writeBest(TextFile& file, const char* term, int place, int at, const SiteLinks& links) {
    writeItem(file, term);
    writeNumber(file, place);
    writeLiteral(file, ", first on ");
    writeTurn(file, charts.shownTurn[at], links);
    writeLiteral(file, "</dd>");
}

// The course's record: its best places, its biggest gain and loss in
// planets, and its first turn.
void writeRecord(TextFile& file, int empire, const SiteLinks& links) {
    const Course& course = charts.courses[empire];
    CourseRecord record = recordOf(course);
    writeLiteral(file, "<dl class=\"record\">");
    if (record.first < 0) {
        writeLiteral(file, "<dt>Course</dt><dd>None yet</dd></dl>\n");
        return;
    }
    writeBest(file, "Best place by planets", course.planetRank[record.bestPlanets], record.bestPlanets,
              links);
    writeBest(file, "Best place by production", course.productionRank[record.bestProduction],
              record.bestProduction, links);
    writeItem(file, "Biggest gain in planets");
    writeChange(file, "+", record.gain, record.gainAt, links);
    writeLiteral(file, "</dd>");
    writeItem(file, "Biggest loss in planets");
    writeChange(file, "\xE2\x88\x92", -record.loss, record.lossAt, links);
    writeLiteral(file, "</dd>");
    writeItem(file, "First turn");
    writeTurn(file, charts.shownTurn[record.first], links);
    writeLiteral(file, "</dd></dl>\n");
}

// The first point of the dead stretch that the course ends in, or -1.
int deadSince(int empire) {
    const Course& course = charts.courses[empire];
    int since = -1;
    for (int point = 0; point < charts.points; ++point) {
        if (course.seen[point]) {
            since = course.alive[point] ? -1 : (since < 0 ? point : since);
        }
    }
    return since;
}

// "alive", "dead since turn 9" or "left after turn 7".
void writeStatus(TextFile& file, const PageSource& source, const PageEmpire& empire) {
    const SiteLinks& links = *source.site;
    if (empire.slot < 0) {
        writeLiteral(file, "left after ");
        writeTurn(file, empire.lastRanked, links);
    } else if (source.standings.empires[empire.slot].alive != 0) {
        writeLiteral(file, "alive");
    } else {
        int since = deadSince(empire.course);
        writeLiteral(file, "dead since ");
        writeTurn(file, since >= 0 ? charts.shownTurn[since] : links.turn, links);
    }
}

void writeCardItem(TextFile& file, const char* term) {
    writeLiteral(file, "<div><dt>");
    writeLiteral(file, term);
    writeLiteral(file, "</dt><dd>");
}

// A value and its share of the total: "13 (2%)".
void writeShare(TextFile& file, std::int64_t value, std::int64_t total) {
    writeNumber(file, value);
    writeLiteral(file, " <span class=\"share\">(");
    writeNumber(file, shownPercent(value, total));
    writeLiteral(file, "%)</span></dd></div>");
}

// The card of this turn: the turn named, both places with their moves,
// planets and production with their shares, and the status.
void writeCard(TextFile& file, const PageSource& source, const PageEmpire& empire) {
    const Standings& standings = source.standings;
    const SiteLinks& links = *source.site;
    writeLiteral(file, empire.slot >= 0 && standings.empires[empire.slot].alive == 0
                           ? "<section class=\"card dead\" aria-labelledby=\"card\"><h2 id=\"card\">"
                           : "<section class=\"card alive\" aria-labelledby=\"card\"><h2 id=\"card\">");
    // This turn's page is the front page.
    writeLiteral(file, empire.slot >= 0 ? "<a href=\"index.html\">Turn "
                                        : "Not ranked on <a href=\"index.html\">turn ");
    writeNumber(file, links.turn);
    writeLiteral(file, "</a></h2>\n<dl>");
    if (empire.slot >= 0) {
        int slot = empire.slot;
        const PlayerRecord& record = standings.empires[slot];
        writeCardItem(file, "Place by planets");
        writeNumber(file, standings.planetsRank[slot]);
        writeLiteral(file, " ");
        writeMove(file, source, slot, true);
        writeLiteral(file, "</dd></div>");
        writeCardItem(file, "Place by production");
        writeNumber(file, standings.productionRank[slot]);
        writeLiteral(file, " ");
        writeMove(file, source, slot, false);
        writeLiteral(file, "</dd></div>");
        writeCardItem(file, "Planets");
        writeShare(file, record.planetsCurrent, source.roster.totalPlanets);
        writeCardItem(file, "Production");
        writeShare(file, record.productionCurrent, source.roster.totalProduction);
    }
    writeCardItem(file, "Status");
    writeStatus(file, source, empire);
    writeLiteral(file, "</dd></div></dl>\n</section>\n");
}

} // namespace

void writeEmpirePage(TextFile& file, const PageSource& source, const PageEmpire& empire, long long madeAt) {
    writePageStart(file);
    writeConvertedName(file, *empire.name, Escaping::html);
    writeLiteral(file, ", empire ");
    writeNumber(file, empire.id);
    writeLiteral(file, "</title>\n");
    writePageStyle(file, source.config, source.history.turn.chartedTurns > 0);
    writeSiteHeadLinks(file);
    writeCanonicalLinks(file, *source.site, "empire-", empire.id);
    writeLiteral(file, "</head>\n<body>\n<main>\n<h1>");
    writeConvertedName(file, *empire.name, Escaping::html);
    writeLiteral(file, ", empire ");
    writeNumber(file, empire.id);
    writeLiteral(file, "</h1>\n");
    writeSiteNav(file, *source.site, "", false);
    writeCard(file, source, empire);
    writeRecord(file, empire.course, *source.site);
    if (source.history.turn.chartedTurns > 0) {
        charts.own = empire.course;
        writeCourseCharts(file, source.history.turn);
        charts.own = -1;
    }
    writeLiteral(file, "</main>\n");
    writePageFooter(file, siteFiles(*source.site), madeAt);
    writeLiteral(file, "</body>\n</html>\n");
}
