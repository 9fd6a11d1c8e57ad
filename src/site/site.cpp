// --site=DIR: the players' site.
#include "site/site.hpp"

#include "chart/chart_writer.hpp"
#include "chart/turn_archive.hpp"
#include "history/history_turn.hpp"
#include "io/proc/abort_run.hpp"
#include "io/proc/wall_clock.hpp"
#include "io/stage/site_undo.hpp"
#include "io/stage/staged_site.hpp"
#include "page/json_document.hpp"
#include "page/site_links.hpp"
#include "page/turn_news.hpp"
#include "report/report_writer.hpp"
#include "site/classic_view.hpp"
#include "site/site_feeds.hpp"
#include "site/site_pages.hpp"
#include "site/turn_lines.hpp"
#include "site/turn_times.hpp"
#include "site/turns_page.hpp"
#include "state/run_files.hpp"
#include "support/copy.hpp"
#include "support/game_turn.hpp"
#include "support/limits.hpp"

#include <cerrno>

namespace {

// Null when the run was given no site directory; the checks below rely on that.
const Text* sitePath(const RunState& run) {
    return pathOfRunFile(run, RunFileKind::site);
}

// Walks back from the newest turn until the feeds are full or the archive ends, so entry 0 is the
// newest. The news and the top five are gathered into buffers used again for each turn, so their
// HTML is copied one after the other into feeds.html, where the entries point.
void gatherFeedEntries(RunState& run) {
    FeedEntries& feeds = run.feeds;
    feeds.count = 0;
    int used = 0;
    for (int turn = archive.turns; turn > 0 && feeds.count < feedEntries; --turn) {
        // A turn without a page takes no place among the entries; the walk goes further back
        // instead.
        if (!hasArchivedPage(turn)) {
            continue;
        }
        const Standings& standings = standingsOfTurn(run, turn);
        gatherTurnNews(feeds.news, standings);
        gatherTopFive(feeds.top, standings);
        FeedEntry& entry = feeds.entries[feeds.count++];
        int shown = archive.turnAt[turn].shown;
        TurnTimes times = timesOfTurn(shown);
        // With 500 bytes used, news of 300 and a top five of 200, the entry points at offsets 500
        // and 800, and the next entry starts at 1000.
        entry = FeedEntry{shown,
                          feeds.html + used,
                          feeds.news.length,
                          feeds.html + used + feeds.news.length,
                          feeds.top.length,
                          times.published,
                          times.corrected};
        copyBytes(feeds.html + used, feeds.news.html, feeds.news.length);
        copyBytes(feeds.html + used + feeds.news.length, feeds.top.html, feeds.top.length);
        used += feeds.news.length + feeds.top.length;
    }
}

// The callback through which both feeds read their entries; context must be the FeedEntries that
// writeFeeds passes, and index must be below its count.
FeedEntry feedEntry(int index, void* context) {
    return static_cast<const FeedEntries*>(context)->entries[index];
}

// The entries are gathered once, before either feed is begun, so both feeds list the same turns.
// Each file is finished before the next one is begun on the same staged site.
void writeFeeds(RunState& run, const PageSource& source, long long madeAt) {
    StagedSite& site = run.transaction.site;
    gatherFeedEntries(run);
    FeedEntries& feeds = run.feeds;
    writeAtomFeed(beginSiteFile(site, "feed.atom", indexesTier), source, feeds.count, feedEntry, &feeds,
                  madeAt);
    finishSitePage(site);
    writeJsonFeed(beginSiteFile(site, "feed.json", indexesTier), source, feeds.count, feedEntry, &feeds);
    finishSitePage(site);
    if (!writeTurnTimes(site, indexesTier)) {
        stopSite(site);
    }
}

// What the list of turns reads: the run, and the line of the turn it
// reads now.
struct TurnList {
    const RunState* run;
    // Kept here because listedTurn returns a pointer to it; the next call overwrites it, so a
    // caller must be done with one line before asking for another.
    TurnLine line;
};

// The title and the line of the ranking of the history turn whose page
// shows the game turn: this run's from its standings, a past one's from the
// archive's places, or from its ranking where those may not be the tables'.
ListedTurn listedTurn(int turn, void* context) {
    TurnList& list = *static_cast<TurnList*>(context);
    // Zero means that no history turn stands behind the page; title and line are then null, and
    // only the corrected mark is given.
    int archived = historyTurnOfPage(turn);
    bool corrected = timesOfTurn(turn).corrected >= 0;
    if (archived == 0) {
        return ListedTurn{nullptr, nullptr, corrected};
    }
    // The newest turn skips the archive altogether. For a past one, archivedTurnLine fills the
    // line itself, or returns false to have it worked out from the standings.
    if (archived == archive.turns || !archivedTurnLine(archived, list.line)) {
        list.line = turnLineOf(standingsOfTurn(*list.run, archived));
    }
    return ListedTurn{&archive.turnAt[archived].title, &list.line, corrected};
}

// The site's copies of the history and of the JSON document, before the
// pages that link them; none where the run's own file is that copy.
void writeDataCopies(RunState& run) {
    StagedSite& site = run.transaction.site;
    if (!siteFileIs(site, siteHistoryName, static_cast<int>(RunFileKind::history))) {
        TextFile& file = beginSiteFile(site, siteHistoryName, pagesTier);
        // The history is read again only into a file that could be begun.
        if (site.failure != 0) {
            stopSite(site);
        }
        const Text& history = *pathOfRunFile(run, RunFileKind::history);
        if (!writeRunHistory(run.history, run.standings, file)) {
            abortRun("Error in reading ", history, "", failureReason(history, EIO));
        }
        finishSitePage(site);
    }
    // The document is copied only when the run was asked for one, unlike the history, which a site
    // requires.
    if (optionAsked(run.commandLine, RunFileKind::document) &&
        !siteFileIs(site, siteDocumentName, static_cast<int>(RunFileKind::document))) {
        // This source carries no site links, since writeSite works them out only after these
        // copies are staged.
        writeJsonDocument(beginSiteFile(site, siteDocumentName, pagesTier),
                          PageSource{run.rankConfig, run.roster, run.standings, run.history});
        finishSitePage(site);
    }
}

void writeReportCopies(StagedSite& site) {
    const ReportCopy& copy = reportCopy();
    // A report that outgrew its copy stops the site with EFBIG rather than being published cut
    // short. writeSite relies on this check when it draws the classic view from the same copy.
    if (copy.overflow) {
        noteSiteFailure(site, "report.ans", EFBIG);
        stopSite(site);
    }
    writeBytes(beginSiteFile(site, "report.txt", pagesTier), copy.plain, copy.plainLength);
    finishSitePage(site);
    writeBytes(beginSiteFile(site, "report.ans", pagesTier), copy.ansi, copy.ansiLength);
    finishSitePage(site);
}

} // namespace

// True only when a site was asked for and the history has a turn. openSite, writeSite and
// turnPageAddress all ask this first, so they agree on whether there is a site.
bool writingSite(const RunState& run) {
    return sitePath(run) != nullptr && run.history.turn.turn > 0;
}

// Looks at the options alone, not at the history's turn, so a site asked for without a history
// ends the run with a reason instead of being silently skipped.
void requireHistoryForSite(const RunState& run) {
    const Text* path = sitePath(run);
    if (path != nullptr && !optionAsked(run.commandLine, RunFileKind::history)) {
        abortRun("Error opening ", *path, ".",
                 joinReason(*path, "--site needs --history=FILE, the history the site is built from"));
    }
}

// An address without a site is reported before the address itself is examined, so that is the
// reason given when both are wrong.
void requireSiteAddress(const RunState& run) {
    const CommandLine& commandLine = run.commandLine;
    if (!commandLine.siteUrlAsked) {
        return;
    }
    const Text& address = commandLine.siteUrl;
    if (sitePath(run) == nullptr) {
        abortRun("Error in --site-url=", address, ".",
                 joinReason(address, "--site-url needs --site=DIR, the site it gives the address of"));
    }
    if (!isSiteAddress(address)) {
        abortRun("Error in --site-url=", address, ".",
                 joinReason(address,
                            "--site-url needs the absolute http:// or https:// address the site is "
                            "served at, without ? or #"));
    }
}

// Empty when no address was given or no site is written. The page is named by the shown turn,
// worked out from the history's turn and the listing title, as the two numbers can differ.
Text turnPageAddress(const RunState& run) {
    if (!run.commandLine.siteUrlAsked || !writingSite(run)) {
        return Text{};
    }
    const Text& title = run.roster.listingTitle;
    int turn = shownTurnOf(run.history.turn.turn, title.bytes, title.length);
    return siteAddressOf(run.commandLine.siteUrl, "turn-", turn);
}

void openSite(RunState& run) {
    // Called on every run, before the early return, so that the copying is told either way. The
    // copies are what writeReportCopies and the classic view read later.
    copyReports(writingSite(run));
    if (!writingSite(run)) {
        return;
    }
    StagedSite& site = run.transaction.site;
    bool locked = lockHeld(run.locks, LockedFile::site);
    if (!beginSiteWithUndoSet(site, *sitePath(run), locked, run.files.identities, runFileKinds,
                              &folderTurnPages())) {
        // The message names the path that failed, which need not be the site's directory itself.
        abortRun("Error opening ", site.failedPath, ".", failureReason(site.failedPath, site.failure));
    }
}

// Stages the whole site. The order matters: the archive is completed before anything reads its
// turns, the page links are planned before pages use them, and this turn's page is staged before
// the front page is copied from it.
void writeSite(RunState& run) {
    if (!writingSite(run)) {
        return;
    }
    StagedSite& site = run.transaction.site;
    const Text& history = *pathOfRunFile(run, RunFileKind::history);
    if (finishArchive(run.history, run.standings, run.roster.listingTitle) != ArchiveRead::whole) {
        abortRun("Error in reading ", history, "",
                 joinReason(history, "more turns or empires than a site holds"));
    }
    // Taken once, so that every page of this run names the same time.
    long long madeAt = timeOfGeneration();
    writeDataCopies(run);
    readTurnTimes(site);
    planTurnPages(site, run.commandLine.siteUrlAsked ? &run.commandLine.siteUrl : nullptr,
                  optionAsked(run.commandLine, RunFileKind::document));
    int turn = archive.turnAt[archive.turns].shown;
    // settleTurnTimes needs the list of turn pages, so the links are taken once for it, then again
    // below for the pages to use.
    SiteLinks links = turnLinks(turn);
    settleTurnTimes(links.turnPages, links.turnPageCount, turn, run.publishing.correcting, madeAt);
    links = turnLinks(turn);
    writePastTurnPages(run, madeAt);
    // The source points at links, so links must stay in place until the last page is written.
    PageSource source{run.rankConfig, run.roster, run.standings, run.history, &links};
    int empires[maxPlayers];
    archivedEmpiresOf(run.standings, empires);
    chartStandings(run.standings, empires, archive.turns);
    // This turn's page and its empires' draw the same charts.
    drawChartsOnce(run.history.turn);
    writeTurnPage(run, source, thisTurnTier, madeAt);
    writeEmpirePages(run, source, madeAt);
    writeReportCopies(site);
    // The same bytes as report.ans, so the view and the download cannot differ.
    const ReportCopy& copy = reportCopy();
    writeClassicView(beginSiteFile(site, "classic.html", pagesTier), source, copy.ansi, copy.ansiLength,
                     madeAt);
    finishSitePage(site);
    // The list holds the line that listedTurn hands out, so it has to live for the whole
    // writeTurnsPage call.
    TurnList list{&run, {}};
    writeTurnsPage(beginSiteFile(site, "turns.html", indexesTier), source, listedTurn, &list, madeAt);
    finishSitePage(site);
    int empireCount = 0;
    const ListedEmpire* listed = listedEmpires(empireCount);
    writeEmpiresPage(beginSiteFile(site, "empires.html", indexesTier), source, listed, empireCount, madeAt);
    finishSitePage(site);
    writeFeeds(run, source, madeAt);
    char turnName[siteNameCapacity];
    writeSitePageName(turnName, "turn-", turn);
    // The front page is a copy of this turn's page, under the name writeSitePageName gives it. The
    // undo set is staged last, after all the site's other files, and not at all if the copy fails.
    if (!copySiteFile(site, turnName, "index.html", frontTier) ||
        !stageSiteUndoSet(site, run.publishing.indexWritten)) {
        stopSite(site);
    }
}
