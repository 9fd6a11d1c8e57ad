// The pages of the site's turns and empires.
#include "site/site_pages.hpp"

#include "chart/turn_archive.hpp"
#include "io/proc/abort_run.hpp"
#include "page/turn_news.hpp"
#include "page/web_page.hpp"
#include "site/empire_page.hpp"
#include "site/turn_times.hpp"
#include "site/turns_page.hpp"
#include "support/code_page.hpp"
#include "support/copy.hpp"
#include "support/rising.hpp"

namespace {

// A past turn as its page shows it, built from the archive.
struct PastTurn {
    Roster roster;
    Standings standings;
    HistoryState history;
    // The archived empire of each slot.
    int slotEmpires[maxPlayers];
};

// The game turns that have a page, rising; the history turns whose page
// this run writes; the archived empire that last held each ID.
struct SitePages {
    TurnNews news;
    int turnPages[maxSiteTurnPages];
    SiteTurnPages found;
    // The history turn of each page, 0 for a page the archive does not hold.
    int historyTurns[maxSiteTurnPages];
    int count;
    bool write[maxArchivedTurns + 1];
    bool fresh[maxArchivedTurns + 1];
    int owner[256];
    bool ranked[256];
    // The empires with a page, by ID.
    ListedEmpire listed[256];
    int listedCount;
    PastTurn past;
    const Text* address;
    bool document;
    // The game turns of the archive's turns with a page rise with them:
    // each such turn is the last that shows its game turn.
    bool shownRising;
};
SitePages pages;

int placeOfPage(int shown) {
    return placeInRising(pages.turnPages, pages.count, shown);
}

// A site holds so many turn pages and no more: a folder that holds more
// (planted there, say) stops the run before anything is written.
[[noreturn]] void stopTooManyPages(const StagedSite& site) {
    Text rest = textOf("more turn pages (turn-N.html) than a site holds (");
    appendNumber(rest, maxSiteTurnPages, 0);
    appendLiteral(rest, ")");
    abortRun("Too many turn pages in ", site.configuredPath, "", joinReason(site.configuredPath, rest));
}

void addPage(const StagedSite& site, int shown) {
    int at = placeOfPage(shown);
    if (at < pages.count && pages.turnPages[at] == shown) {
        return;
    }
    if (pages.count == maxSiteTurnPages) {
        stopTooManyPages(site);
    }
    for (int i = pages.count; i > at; --i) {
        pages.turnPages[i] = pages.turnPages[i - 1];
        pages.historyTurns[i] = pages.historyTurns[i - 1];
    }
    pages.turnPages[at] = shown;
    pages.historyTurns[at] = 0;
    ++pages.count;
}

// The archive's turn as its run ranked it.
void takePastTurn(const RunState& run, int turn) {
    PastTurn& past = pages.past;
    archivedTurn(turn, past.roster, past.standings, past.slotEmpires);
    past.history = run.history;
    past.history.turn.turn = 0;
    past.history.turn.chartedTurns = turn;
}

// The history turn an archived empire was last ranked on with the ID (a
// row of another ID, or of none, is no ranking of that empire's page).
int lastRankedTurn(int empire, int id) {
    for (int turn = archive.turns; turn > 0; --turn) {
        const ArchivedTurn& archived = archive.turnAt[turn];
        for (int row = archived.firstRow; row < archived.firstRow + archived.rowCount; ++row) {
            if (archive.rows[row].empire == empire && archive.rows[row].id == id) {
                return turn;
            }
        }
    }
    return 0;
}

// The charts of an empire this turn does not rank, against its rivals: the
// empires of the turn it was last ranked on (as many as the charts hold,
// itself among them). Returns its line's place in the charts.
int chartFormerEmpire(int owner, int id, int lastTurn) {
    int empires[maxPlayers];
    int ids[maxPlayers];
    int count = 0;
    int own = -1;
    const ArchivedTurn& archived = archive.turnAt[lastTurn];
    for (int i = 0; i < archived.rowCount; ++i) {
        const ArchivedRow& row = archive.rows[archived.firstRow + i];
        bool itself = row.empire == owner && row.id == id;
        if (count < (own < 0 && !itself ? maxPlayers - 1 : maxPlayers)) {
            own = itself ? count : own;
            empires[count] = row.empire;
            ids[count++] = itself ? id : row.id;
        }
    }
    if (own < 0) {
        own = count;
        empires[count] = owner;
        ids[count++] = id;
    }
    chartArchive(empires, ids, count, archive.turns);
    return own;
}

// A page the folder holds whose next turn is new this run (or written again,
// in a re-run), and whose turn before is not: it keeps its bytes (it is
// frozen as of its turn) and gains its link to the next turn where its mark
// holds the place, or stays as it is when it has that link. False when the
// page must be written anew (another version's page, or one whose links
// change otherwise).
bool patchedNextLink(StagedSite& site, int turn) {
    int at = placeOfPage(archive.turnAt[turn].shown);
    bool before = at > 0 && pages.historyTurns[at - 1] > 0 && pages.fresh[pages.historyTurns[at - 1]];
    if (pages.fresh[turn] || before || at + 1 >= pages.count) {
        return false;
    }
    char name[siteNameCapacity];
    writeSitePageName(name, "turn-", archive.turnAt[turn].shown);
    SitePatch patch =
        patchSiteFile(site, name, nextTurnMark, nextTurnItem(pages.turnPages[at + 1]), pastTurnsTier);
    if (patch == SitePatch::failed) {
        stopSite(site);
    }
    return patch == SitePatch::patched || patch == SitePatch::unchanged;
}

// Adds an empire to the list of their pages, in ID order.
void listEmpire(int id, const Text& name, int slot, int empire) {
    int at = pages.listedCount++;
    while (at > 0 && pages.listed[at - 1].id > id) {
        pages.listed[at] = pages.listed[at - 1];
        --at;
    }
    pages.listed[at] = ListedEmpire{id, name, slot, empire};
}

} // namespace

SiteTurnPages& folderTurnPages() {
    pages.found = SiteTurnPages{pages.turnPages, maxSiteTurnPages, 0};
    return pages.found;
}

const ListedEmpire* listedEmpires(int& count) {
    count = pages.listedCount;
    return pages.listed;
}

void stopSite(const StagedSite& site) {
    abortRun("Error writing ", site.failedPath, ".", failureReason(site.failedPath, site.failure));
}

void finishSitePage(StagedSite& site) {
    if (!finishSiteFile(site)) {
        stopSite(site);
    }
}

void writeSitePageName(char (&name)[siteNameCapacity], const char* head, int number) {
    Text text = textOf(head);
    appendNumber(text, number, 0);
    appendLiteral(text, ".html");
    copyBytes(name, text.bytes, text.length);
    name[text.length] = '\0';
}

namespace {

// This run's turn has its page even with no empire ranked.
bool showsPage(int turn) {
    return archive.turnAt[turn].rowCount > 0 || turn == archive.turns;
}

bool shownRising() {
    int last = 0;
    for (int turn = 1; turn <= archive.turns; ++turn) {
        if (showsPage(turn) && last > 0 && archive.turnAt[turn].shown <= archive.turnAt[last].shown) {
            return false;
        }
        last = showsPage(turn) ? turn : last;
    }
    return true;
}

} // namespace

bool hasArchivedPage(int turn) {
    if (pages.shownRising) {
        return showsPage(turn);
    }
    return archivedTurnShowing(archive.turnAt[turn].shown) == turn;
}

void planTurnPages(StagedSite& site, const Text* address, bool document) {
    pages.address = address;
    pages.document = document;
    pages.shownRising = shownRising();
    // The folder's pages and the staged ones, rising and each once.
    pages.count = siteTurnPages(site, pages.found);
    if (pages.count < 0) {
        stopTooManyPages(site);
    }
    for (int i = 0; i < pages.count; ++i) {
        pages.historyTurns[i] = 0;
    }
    for (int turn = 1; turn <= archive.turns; ++turn) {
        pages.fresh[turn] = false;
        if (hasArchivedPage(turn)) {
            int shown = archive.turnAt[turn].shown;
            int at = placeOfPage(shown);
            pages.fresh[turn] = turn == archive.turns || at == pages.count || pages.turnPages[at] != shown;
            addPage(site, shown);
            pages.historyTurns[at] = turn;
        }
        pages.write[turn] = pages.fresh[turn];
    }
    for (int turn = 1; turn <= archive.turns; ++turn) {
        if (!pages.fresh[turn]) {
            continue;
        }
        int at = placeOfPage(archive.turnAt[turn].shown);
        for (int beside = at - 1; beside <= at + 1; beside += 2) {
            int neighbour = beside >= 0 && beside < pages.count ? pages.historyTurns[beside] : 0;
            if (neighbour > 0) {
                pages.write[neighbour] = true;
            }
        }
    }
}

int historyTurnOfPage(int shown) {
    int at = placeOfPage(shown);
    return at < pages.count && pages.turnPages[at] == shown ? pages.historyTurns[at] : 0;
}

SiteLinks turnLinks(int shown) {
    int at = placeOfPage(shown);
    return SiteLinks{shown,
                     at > 0 ? pages.turnPages[at - 1] : -1,
                     at + 1 < pages.count ? pages.turnPages[at + 1] : -1,
                     &pages.news,
                     pages.turnPages,
                     pages.count,
                     pages.address,
                     timesOfTurn(shown).corrected >= 0,
                     pages.document};
}

const Standings& standingsOfTurn(const RunState& run, int turn) {
    if (turn == archive.turns) {
        return run.standings;
    }
    takePastTurn(run, turn);
    return pages.past.standings;
}

void writeTurnPage(RunState& run, const PageSource& source, int tier, long long madeAt) {
    StagedSite& site = run.transaction.site;
    char name[siteNameCapacity];
    writeSitePageName(name, "turn-", source.site->turn);
    gatherTurnNews(pages.news, source.standings);
    // Its charts come from the archive of the turns: it reads no history.
    writeWebPage(beginSiteFile(site, name, tier), source, siteFiles(*source.site), madeAt);
    finishSitePage(site);
}

void writePastTurnPages(RunState& run, long long madeAt) {
    for (int turn = 1; turn < archive.turns; ++turn) {
        if (!pages.write[turn] || patchedNextLink(run.transaction.site, turn)) {
            continue;
        }
        takePastTurn(run, turn);
        PastTurn& past = pages.past;
        chartStandings(past.standings, past.slotEmpires, turn);
        SiteLinks links = turnLinks(archive.turnAt[turn].shown);
        PageSource source{run.rankConfig, past.roster, past.standings, past.history, &links};
        writeTurnPage(run, source, pastTurnsTier, madeAt);
    }
}

void writeEmpirePages(RunState& run, const PageSource& source, long long madeAt) {
    StagedSite& site = run.transaction.site;
    const Standings& standings = run.standings;
    char name[siteNameCapacity];
    for (int id = 0; id < 256; ++id) {
        pages.owner[id] = -1;
        pages.ranked[id] = false;
    }
    pages.listedCount = 0;
    for (int row = 0; row < archive.rowCount; ++row) {
        pages.owner[archive.rows[row].id] = archive.rows[row].empire;
    }
    int slotEmpires[maxPlayers];
    archivedEmpiresOf(standings, slotEmpires);
    // The ranked empires' pages draw the courses this turn's page gathered.
    for (int i = 0; i < standings.count; ++i) {
        int slot = standings.byId[i];
        const PlayerRecord& empire = standings.empires[slot];
        if (empire.id == 0 || pages.ranked[empire.id]) {
            continue;
        }
        pages.ranked[empire.id] = true;
        listEmpire(empire.id, empire.name, slot, slotEmpires[slot]);
        writeSitePageName(name, "empire-", empire.id);
        PageEmpire shown{&empire.name, empire.id, slot, source.site->turn, i};
        writeEmpirePage(beginSiteFile(site, name, pagesTier), source, shown, madeAt);
        finishSitePage(site);
    }
    for (int id = 1; id < 256; ++id) {
        int owner = pages.owner[id];
        if (owner < 0 || pages.ranked[id]) {
            continue;
        }
        Text former{};
        const HistoryField& known = archive.names[owner];
        former.length = fromShownUtf8(known.bytes, known.length, former.bytes, maxText);
        int lastTurn = lastRankedTurn(owner, id);
        int course = chartFormerEmpire(owner, id, lastTurn > 0 ? lastTurn : archive.turns);
        writeSitePageName(name, "empire-", id);
        PageEmpire shown{&former, id, -1, lastTurn > 0 ? archive.turnAt[lastTurn].shown : 0, course};
        listEmpire(id, former, -1, owner);
        writeEmpirePage(beginSiteFile(site, name, pagesTier), source, shown, madeAt);
        finishSitePage(site);
    }
}
