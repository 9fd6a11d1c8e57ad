// The whole program run: start-up, the banner, the phases in their fixed
// order, and the one transaction in which the run's files are written.
#include "run/run_ranking.hpp"

#include "config/rank_config.hpp"
#include "history/history_turn.hpp"
#include "io/abort_run.hpp"
#include "io/alarm.hpp"
#include "io/console.hpp"
#include "io/error_line.hpp"
#include "io/output_file.hpp"
#include "io/process_end.hpp"
#include "io/process_start.hpp"
#include "io/run_lock.hpp"
#include "io/text_reading.hpp"
#include "io/transaction.hpp"
#include "report/color_palette.hpp"
#include "report/rankings.hpp"
#include "report/report_writer.hpp"
#include "roster/index_trailer.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"
#include "roster/standings.hpp"
#include "run/arguments.hpp"
#include "run/help.hpp"
#include "run/options.hpp"
#include "run/publish.hpp"
#include "run/run_files.hpp"
#include "support/version.hpp"

namespace {

void writeLine(const char* literal) {
    consoleWriteLiteral(literal);
    consoleLineEnd();
}

void writeBanner() {
    consoleWriteLiteral(programTitle);
    consoleWriteLiteral(" ");
    writeLine(copyrightNotice);
}

const Text& reportPath(ReportFile which) {
    return which == ReportFile::plain ? rankConfig.plainReportPath : rankConfig.ansiReportPath;
}

void openReportFile(ReportFile which) {
    RunFileKind kind = which == ReportFile::plain ? RunFileKind::plainReport : RunFileKind::ansiReport;
    useReportFile(which, beginRunOutput(kind));
}

// Both report files are closed; the first of them that failed while the
// tables were written is named.
void closeReports() {
    int code = 0;
    ReportFile failed = closeReportFiles(code);
    if (failed != ReportFile::none) {
        abortRun("Error writing ", reportPath(failed), ".", failureReason(reportPath(failed), code));
    }
}

// One run at a time on a file: a second one waits, then gives up. A lock
// file that another user could have planted stops the run at once.
void lockFile(LockedFile which, const Text& path) {
    LockState state = lockBeside(which, path);
    if (state == LockState::busy) {
        Text rest = textOf("another run held ");
        appendText(rest, shortenedInMiddle(textOf(lockPath(which)), maxText / 2));
        appendLiteral(rest, " for ");
        appendNumber(rest, lockWaitSeconds, 0);
        appendLiteral(rest, " seconds");
        abortRun("Another run is using ", path, ".", joinReason(path, rest));
    }
    if (state == LockState::refused) {
        Text lock = textOf(lockPath(which));
        abortRun("Error opening ", lock, ".", failureReason(lock, lockFailure(which)));
    }
}

// The index, and the history that games may share, each one run at a time.
void lockFiles() {
    lockFile(LockedFile::index, rankConfig.indexPath);
    if (const Text* history = pathOfRunFile(RunFileKind::history)) {
        lockFile(LockedFile::history, *history);
    }
}

// An empty path names no file; the messages say which line or option it is.
void nameEmptyPaths() {
    forgetEmptyPathNames();
    const Text* lines[] = {&rankConfig.listingPath, &rankConfig.plainReportPath, &rankConfig.ansiReportPath,
                           &rankConfig.indexPath};
    int number = 2;
    for (const Text* line : lines) {
        Text description = plainArgs[0];
        appendLiteral(description, ": line ");
        appendNumber(description, number++, 0);
        appendLiteral(description, " is empty");
        nameEmptyPath(*line, description);
    }
    for (const OptionRow& option : optionTable) {
        const Text* path = option.takesFile ? pathOfRunFile(option.file) : nullptr;
        if (path != nullptr) {
            Text description = textOf(option.word);
            appendLiteral(description, "= names no file");
            nameEmptyPath(*path, description);
        }
    }
}

// A re-run of the listing the last run read shows what that run showed:
// its last values come back before anything is ranked or published.
void keepLastValuesOfARerun() {
    ListingFingerprint listing = listingFingerprint();
    if (listing.known && keepLastValuesOfSameListing(listing.value)) {
        writeLine("Same score listing as the last run: previous values kept.");
    }
}

void writeIndex() {
    savePlayerIndex(rankConfig.indexPath, sameFileAs(RunFileKind::index), listingFingerprint(),
                    plannedHistoryLine());
}

// Every file is complete: the reports, then the index, go into place; a
// check run removes them instead, once it knows they could.
void commit() {
    int failed = checkAsked ? checkStagedFiles() : commitStagedFiles();
    if (failed >= 0) {
        const Text& path = stagedFilePath(failed);
        abortRun("Error writing ", path, ".", runFileFailureReason(failed, path, takeIoFailure()));
    }
}

} // namespace

void openReportFiles() {
    openReportFile(ReportFile::plain);
    openReportFile(ReportFile::ansi);
}

void runRanking() {
    if (helpAsked || versionAsked) {
        writeHelpOrVersion(helpAsked);
        endRun(exitSuccess);
    }
    warnAboutUnknownOptions();
    writeBanner();
    if (plainArgCount == 0) {
        writeLine("Usage: STELVIX Config_file_name");
        writeLine("");
        writeUsageHint();
        // A switch such as "-h" or "/?" asked for help the DOS way.
        if (switchCount > 0 && unusedPathWord.length == 0) {
            const char hint[] = "no configuration file named; try --help";
            writeErrorLine(hint, sizeof hint - 1);
        }
        beep();
        endRun(exitUsage);
    }
    setCheckRun(checkAsked);
    readRankConfig(plainArgs[0]);
    nameEmptyPaths();
    lockFiles();
    identifyRunFiles();
    initPlayerTable();
    loadPlayerIndex(rankConfig.indexPath);
    importScoreListing(rankConfig.listingPath, rankConfig.indexPath);
    computeTotals();
    readHistory();
    keepLastValuesOfARerun();
    // The ranking, once, for the tables, the page, the document and the
    // history alike.
    rankStandings(playerTable, loadedEmpireCount());
    planHistory();
    writeIndex();
    openReportFiles();
    openPublishedFiles();
    writeRankings(standings);
    closeReports();
    writePublishedFiles();
    commit();
    if (checkAsked) {
        writeLine("Check only: no file changed.");
    } else {
        warnAboutReplacedTurn();
    }
    endRun(exitSuccess);
}

void resetRunState() {
    abandonStagedFiles();
    setCheckRun(false);
    releaseRunLocks();
    resetTextFileState();
    forgetInvalidNumber();
    forgetEmptyPathNames();
    forgetOverlongPaths();
    rankConfig = {};
    initPlayerTable();
    forgetIndexTrailer();
    resetHistoryState();
    resetStandings();
    resetPublishState();
    forgetRunFileIdentities();
}

void startProgram(int argumentCount, char** arguments) {
    resetRunState();
    startPlatform(argumentCount, arguments);
    startAlarm();
    startConsole();
    fillColorPalette();
    collectArguments();
    runRanking();
}
