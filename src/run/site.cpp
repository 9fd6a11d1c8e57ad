// --site=DIR: the players' site.
#include "run/site.hpp"

#include "io/abort_run.hpp"
#include "io/staged_site.hpp"
#include "io/wall_clock.hpp"
#include "publish/classic_view.hpp"
#include "publish/empire_page.hpp"
#include "publish/site_feeds.hpp"
#include "publish/site_links.hpp"
#include "publish/turn_news.hpp"
#include "publish/turns_page.hpp"
#include "publish/web_page.hpp"
#include "report/report_writer.hpp"
#include "run/run_files.hpp"

#include "support/copy.hpp"

#include <cerrno>

namespace {

// The tiers of the commit: pages, then the indexes and feeds that link
// them, then the site's front page.
constexpr int pagesTier = 0;
constexpr int indexesTier = 1;
constexpr int frontTier = 2;

// What the site writes, kept apart from the run's record: its news and the
// list of its turns' pages.
struct SiteWork {
    TurnNews news;
    TurnNews top;
    int turnPages[maxSiteFiles];
};
SiteWork work;

const Text* sitePath(const RunState& run) {
    return pathOfRunFile(run, RunFileKind::site);
}

// openSite, writeSite and the undo record all ask this, so they agree on whether the run has a
// site. A history whose turn is 0 gives no site, even with --site.
bool writingSite(const RunState& run) {
    return sitePath(run) != nullptr && run.history.turn.turn > 0;
}

// Reads the path and error kept in the site, so a failure found outside the staging calls must be
// noted there first.
[[noreturn]] void stopSite(const StagedSite& site) {
    abortRun("Error writing ", site.failedPath, ".", failureReason(site.failedPath, site.failure));
}

void finish(StagedSite& site) {
    if (!finishSiteFile(site)) {
        stopSite(site);
    }
}

// The name is also the link target: "empire-" with 12 gives "empire-12.html".
void writeName(char (&name)[siteNameCapacity], const char* head, int number) {
    Text text = textOf(head);
    appendNumber(text, number, 0);
    appendLiteral(text, ".html");
    copyBytes(name, text.bytes, text.length);
    name[text.length] = '\0';
}

// Goes through the empires in byId order, passing each writer both the slot in the standings and
// the place i in that order.
void writeEmpirePages(RunState& run, const PageSource& source, long long madeAt) {
    StagedSite& site = run.transaction.site;
    const Standings& standings = run.standings;
    for (int i = 0; i < standings.count; ++i) {
        int slot = standings.byId[i];
        int id = standings.empires[slot].id;
        // Two empires with one id would claim the same file name, so only the first in byId order
        // gets a page; id 0 gets none.
        bool repeated = false;
        for (int j = 0; j < i; ++j) {
            repeated = repeated || standings.empires[standings.byId[j]].id == id;
        }
        if (id == 0 || repeated) {
            continue;
        }
        char name[siteNameCapacity];
        writeName(name, "empire-", id);
        writeEmpirePage(beginSiteFile(site, name, pagesTier), source, slot, i, madeAt);
        finish(site);
    }
}

void writeReportCopies(StagedSite& site) {
    const ReportCopy& copy = reportCopy();
    // An overflowed copy is incomplete, so the run ends before either report is staged for the
    // site.
    if (copy.overflow) {
        noteSiteFailure(site, "report.ans", EFBIG);
        stopSite(site);
    }
    writeBytes(beginSiteFile(site, "report.txt", pagesTier), copy.plain, copy.plainLength);
    finish(site);
    writeBytes(beginSiteFile(site, "report.ans", pagesTier), copy.ansi, copy.ansiLength);
    finish(site);
}

} // namespace

// writeSite dereferences the history's path unchecked and relies on this having run first.
void requireHistoryForSite(const RunState& run) {
    const Text* path = sitePath(run);
    if (path != nullptr && !optionAsked(run.commandLine, RunFileKind::history)) {
        abortRun("Error opening ", *path, ".",
                 joinReason(*path, "--site needs --history=FILE, the history the site is built from"));
    }
}

void openSite(RunState& run) {
    // Called with false too, and before writeRankings, because the copies are made while the
    // tables are written.
    copyReports(writingSite(run));
    if (!writingSite(run)) {
        return;
    }
    StagedSite& site = run.transaction.site;
    bool locked = lockPath(run.locks, LockedFile::site)[0] != '\0';
    if (!beginStagedSite(site, *sitePath(run), locked, run.files.identities, runFileKinds)) {
        abortRun("Error opening ", site.failedPath, ".", failureReason(site.failedPath, site.failure));
    }
}

// Runs after the reports are closed, when their copies are complete, and before the commit.
void writeSite(RunState& run) {
    if (!writingSite(run)) {
        return;
    }
    StagedSite& site = run.transaction.site;
    long long madeAt = timeOfGeneration();
    // A first source without links, needed only to learn the turn that the links are built around.
    PageSource plain{run.rankConfig, run.roster, run.standings, run.history};
    int turn = shownTurn(plain);
    // One slot is held back so that this turn's page can still be inserted.
    int count = siteTurnPages(site, work.turnPages, maxSiteFiles - 1);
    SiteLinks links{turn, -1, -1, &work.news, work.turnPages, count};
    // With the pages in ascending order, previous ends as the last one below the turn and next as
    // the first above it: 3, 5, 7 at turn 5 gives 3 and 7. Either stays -1 when there is none.
    for (int i = 0; i < count; ++i) {
        links.previous = work.turnPages[i] < turn ? work.turnPages[i] : links.previous;
        links.next = work.turnPages[i] > turn && links.next < 0 ? work.turnPages[i] : links.next;
    }
    // This turn's page is among them from now on.
    int at = count;
    // Shifts the later turns up by one to open a gap at the turn's place; links points at this
    // same array and sees the change.
    while (at > 0 && work.turnPages[at - 1] > turn) {
        work.turnPages[at] = work.turnPages[at - 1];
        --at;
    }
    bool present = at > 0 && work.turnPages[at - 1] == turn;
    if (!present) {
        work.turnPages[at] = turn;
        links.turnPageCount = count + 1;
    } else {
        // The turn was listed already, so the shift is taken back: 3, 5, 7, 7 becomes 3, 5, 7
        // again, and the count stays.
        for (int i = at; i < count; ++i) {
            work.turnPages[i] = work.turnPages[i + 1];
        }
    }
    // links already points at this news, so it must be filled before the first page is written.
    gatherTurnNews(work.news, run.standings);
    gatherTopFive(work.top, run.standings);
    PageSource source{run.rankConfig, run.roster, run.standings, run.history, &links};
    const Text& history = *pathOfRunFile(run, RunFileKind::history);
    char turnName[siteNameCapacity];
    writeName(turnName, "turn-", turn);
    if (!writeWebPage(beginSiteFile(site, turnName, pagesTier), source, history, PublishedPaths{}, madeAt)) {
        abortRun("Error in reading ", history, "", joinReason(history, "changed while the run read it"));
    }
    finish(site);
    writeEmpirePages(run, source, madeAt);
    writeReportCopies(site);
    const ReportCopy& copy = reportCopy();
    // writeReportCopies has already stopped the run on an overflow, so the ANSI copy used here is
    // whole.
    writeClassicView(beginSiteFile(site, "classic.html", pagesTier), source, copy.ansi, copy.ansiLength);
    finish(site);
    writeTurnsPage(beginSiteFile(site, "turns.html", indexesTier), source, madeAt);
    finish(site);
    writeAtomFeed(beginSiteFile(site, "feed.atom", indexesTier), source, work.news, work.top, turn, madeAt);
    finish(site);
    writeJsonFeed(beginSiteFile(site, "feed.json", indexesTier), source, work.news, work.top, turn, madeAt);
    finish(site);
    // The front page is a copy of the finished turn page, so it can only be made after that page.
    if (!copySiteFile(site, turnName, "index.html", frontTier)) {
        stopSite(site);
    }
}
