// The page of one empire on the site.
#include "publish/empire_page.hpp"

#include "publish/chart_data.hpp"
#include "publish/history_charts.hpp"
#include "publish/page_footer.hpp"
#include "publish/page_style.hpp"
#include "publish/published_text.hpp"
#include "publish/site_links.hpp"

namespace {

// Leaves the dd element open: the caller writes the value and then closes it, as each item of the
// record does.
void writeItem(TextFile& file, const char* term) {
    writeLiteral(file, "<dt>");
    writeLiteral(file, term);
    writeLiteral(file, "</dt><dd>");
}

// "turn 12", linking its page where the site has one: this turn through the
// front page, since its own page is renamed into place after the empires'.
void writeTurn(TextFile& file, int turn, const SiteLinks& links) {
    // Without a page to link to, the turn is still named, as plain text.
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

// What the course tells: the best place by each ranking (its first turn),
// the biggest change in planets from one point to the next either way, the
// first turn, and the first turn it was dead.
void writeRecord(TextFile& file, int empire, const SiteLinks& links) {
    const Course& course = charts.courses[empire];
    // These hold indexes of points, not turns, and -1 means none found so far. The gain and loss
    // start at 0, so a change has to pass 0 to count.
    int first = -1;
    int bestPlanets = -1;
    int bestProduction = -1;
    int died = -1;
    int gainAt = -1;
    int lossAt = -1;
    std::int64_t gain = 0;
    std::int64_t loss = 0;
    int last = -1;
    for (int point = 0; point < charts.points; ++point) {
        if (!course.seen[point]) {
            continue;
        }
        // Set once, at the first seen point, and kept from then on.
        first = first < 0 ? point : first;
        // The strict comparison keeps the earliest point on a tie: places 3, 2, 2 leave the second
        // point as the best.
        if (bestPlanets < 0 || course.planetRank[point] < course.planetRank[bestPlanets]) {
            bestPlanets = point;
        }
        if (bestProduction < 0 || course.productionRank[point] < course.productionRank[bestProduction]) {
            bestProduction = point;
        }
        // Keeps the first seen point at which the empire was dead, even if a later point shows it
        // alive again.
        died = died < 0 && !course.alive[point] ? point : died;
        if (last >= 0) {
            // Widened before subtracting, since the difference of two 32-bit counts may not fit in
            // 32 bits. The comparison is with the last seen point, so a change across unseen
            // points is put down to the point after the gap.
            std::int64_t change = static_cast<std::int64_t>(course.planets[point]) - course.planets[last];
            // The index is settled before the amount, because both lines test against the old
            // gain. Planets of 10, 14, 9 give a gain of 4 at the second point and a loss of -5 at
            // the third.
            gainAt = change > gain ? point : gainAt;
            gain = change > gain ? change : gain;
            lossAt = change < loss ? point : lossAt;
            loss = change < loss ? change : loss;
        }
        last = point;
    }
    // Turns a point into the turn shown for it, since the indexes gathered above are not turn
    // numbers.
    auto link = [&](int point) {
        writeTurn(file, charts.shownTurn[point], links);
    };
    writeLiteral(file, "<dl class=\"record\">");
    // Has to return here: with no point seen, the best places are still -1 and would index outside
    // the course. Once one point is seen, both are set.
    if (first < 0) {
        writeLiteral(file, "<dt>Course</dt><dd>None yet</dd></dl>\n");
        return;
    }
    writeItem(file, "Best place by planets");
    writeNumber(file, course.planetRank[bestPlanets]);
    writeLiteral(file, ", first on ");
    link(bestPlanets);
    writeLiteral(file, "</dd>");
    writeItem(file, "Best place by production");
    writeNumber(file, course.productionRank[bestProduction]);
    writeLiteral(file, ", first on ");
    link(bestProduction);
    writeLiteral(file, "</dd>");
    writeItem(file, "Biggest gain in planets");
    // Still -1 when the count never rose between seen points, which includes a course of a single
    // point.
    if (gainAt >= 0) {
        writeLiteral(file, "+");
        writeNumber(file, gain);
        writeLiteral(file, " on ");
        link(gainAt);
    } else {
        writeLiteral(file, "None");
    }
    writeLiteral(file, "</dd>");
    writeItem(file, "Biggest loss in planets");
    if (lossAt >= 0) {
        // The sign is written as text, so the loss, which is below 0 here, is negated to give the
        // bare number.
        writeLiteral(file, "\xE2\x88\x92");
        writeNumber(file, -loss);
        writeLiteral(file, " on ");
        link(lossAt);
    } else {
        writeLiteral(file, "None");
    }
    writeLiteral(file, "</dd>");
    writeItem(file, "First turn");
    link(first);
    writeLiteral(file, "</dd>");
    writeItem(file, "Died");
    if (died >= 0) {
        link(died);
    } else {
        writeLiteral(file, "Alive");
    }
    writeLiteral(file, "</dd></dl>\n");
}

// The slot indexes the standings' empires and both rank arrays alike, so it must not be negative;
// writeEmpirePage checks that before calling.
void writeThisTurn(TextFile& file, const PageSource& source, int slot) {
    const Standings& standings = source.standings;
    const PlayerRecord& empire = standings.empires[slot];
    writeLiteral(file,
                 "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"This turn\">"
                 "<table class=\"row\">\n<caption>This turn</caption>\n<thead><tr>"
                 "<th scope=\"col\" class=\"n\">ID</th><th scope=\"col\" class=\"n\">Planets</th>"
                 "<th scope=\"col\" class=\"n\">Last</th><th scope=\"col\" class=\"n\">Production</th>"
                 "<th scope=\"col\" class=\"n\">Last</th><th scope=\"col\" class=\"n\">Planet rank</th>"
                 "<th scope=\"col\" class=\"n\">Production rank</th><th scope=\"col\">Status</th>"
                 "</tr></thead>\n<tbody><tr>");
    // The order has to match the header cells above, as the loop writes the values by position
    // alone.
    const std::int64_t values[] = {empire.id,
                                   empire.planetsCurrent,
                                   empire.planetsLast,
                                   empire.productionCurrent,
                                   empire.productionLast,
                                   standings.planetsRank[slot],
                                   standings.productionRank[slot]};
    for (std::int64_t value : values) {
        writeLiteral(file, "<td class=\"n\">");
        writeNumber(file, value);
        writeLiteral(file, "</td>");
    }
    writeLiteral(file, empire.alive != 0 ? "<td>Alive</td>" : "<td>Dead</td>");
    writeLiteral(file, "</tr></tbody>\n</table></div>\n");
}

} // namespace

// The page start leaves the title element open, so the name and ID written next become the title,
// closed before the style goes into the head.
void writeEmpirePage(TextFile& file, const PageSource& source, const PageEmpire& empire, long long madeAt) {
    writePageStart(file);
    writeConvertedName(file, *empire.name, Escaping::html);
    writeLiteral(file, ", empire ");
    writeNumber(file, empire.id);
    writeLiteral(file, "</title>\n");
    // The same test decides further down whether the charts are written.
    writePageStyle(file, source.config, source.history.turn.chartedTurns > 0);
    writeSiteHeadLinks(file);
    writeCanonicalLinks(file, *source.site, "empire-", empire.id);
    writeLiteral(file, "</head>\n<body>\n<main>\n<h1>");
    writeConvertedName(file, *empire.name, Escaping::html);
    writeLiteral(file, ", empire ");
    writeNumber(file, empire.id);
    writeLiteral(file, "</h1>\n");
    writeSiteNav(file, *source.site, "", false);
    // A negative slot means the empire has no row in this turn's standings, so its last ranked
    // turn is named instead of a table.
    if (empire.slot >= 0) {
        writeThisTurn(file, source, empire.slot);
    } else {
        writeLiteral(file, "<p>Not ranked on turn ");
        writeNumber(file, source.site->turn);
        writeLiteral(file, "; last ranked on ");
        writeTurn(file, empire.lastRanked, *source.site);
        writeLiteral(file, ".</p>\n");
    }
    // The record and the charts find the empire by its course index, which is separate from its ID
    // and its slot.
    writeRecord(file, empire.course, *source.site);
    if (source.history.turn.chartedTurns > 0) {
        // While this is set, placeEnds gives a label to this empire alone, and writeChart draws
        // one line per label. The charts are shared state, so the value goes back to -1
        // afterwards; otherwise charts written later would still show just this empire.
        charts.only = empire.course;
        writeCourseCharts(file, source.history.turn);
        charts.only = -1;
    }
    writeLiteral(file, "</main>\n");
    writePageFooter(file, siteFiles(*source.site), madeAt);
    writeLiteral(file, "</body>\n</html>\n");
}
