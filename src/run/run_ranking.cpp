// The whole program run: start-up, the banner, the phases in their fixed
// order, and the one transaction in which the run's files are written.
#include "run/run_ranking.hpp"

#include "config/rank_config.hpp"
#include "io/file/error_line.hpp"
#include "io/file/text_reading.hpp"
#include "io/lock/run_lock.hpp"
#include "io/path/kept_walks.hpp"
#include "io/proc/abort_run.hpp"
#include "io/proc/alarm.hpp"
#include "io/proc/console.hpp"
#include "io/proc/output_file.hpp"
#include "io/proc/process_end.hpp"
#include "io/proc/process_start.hpp"
#include "io/stage/transaction.hpp"
#include "report/color_palette.hpp"
#include "report/rankings.hpp"
#include "report/report_writer.hpp"
#include "roster/forgotten_empires.hpp"
#include "roster/index_trailer.hpp"
#include "roster/last_turn.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "roster/roster.hpp"
#include "roster/score_listing.hpp"
#include "roster/standings.hpp"
#include "run/help.hpp"
#include "run/publish.hpp"
#include "run/undo_run.hpp"
#include "site/site.hpp"
#include "state/arguments.hpp"
#include "state/options.hpp"
#include "state/run_files.hpp"
#include "state/run_state.hpp"
#include "support/version.hpp"

namespace {

// The run, from its command line to its transaction and the archive of
// the history's turns.
RunState runState;
// Whether runState holds a run already: a process's first run finds it
// empty (static storage starts zeroed) and need not clear its 5.46 MB.
bool runStateUsed = false;

void writeLine(const char* literal) {
    consoleWriteLiteral(literal);
    consoleLineEnd();
}

void writeBanner() {
    consoleWriteLiteral(programTitle);
    consoleWriteLiteral(" ");
    writeLine(copyrightNotice);
}

const Text& reportPath(const RankConfig& rankConfig, ReportFile which) {
    return which == ReportFile::plain ? rankConfig.plainReportPath : rankConfig.ansiReportPath;
}

// Creates the plain report file, then the ANSI report file; ends the run
// when either cannot be created.
void openReportFiles(RunState& run) {
    int plain = beginRunOutput(run, RunFileKind::plainReport);
    int ansi = beginRunOutput(run, RunFileKind::ansiReport);
    useReportFiles(run.transaction, plain, ansi);
}

// Both report files are closed; the first of them that failed while the
// tables were written is named.
void closeReports(const RankConfig& rankConfig) {
    int code = 0;
    ReportFile failed = closeReportFiles(code);
    if (failed != ReportFile::none) {
        const Text& path = reportPath(rankConfig, failed);
        abortRun("Error writing ", path, ".", failureReason(path, code));
    }
}

// One run at a time on a file: a second one waits, then gives up. A lock
// file that another user could have planted stops the run at once. A check
// makes no lock file: where there is none it goes on without, and says so.
void takeRunLock(RunLocks& locks, LockedFile which, const Text& path, bool checking) {
    LockState state = lockBeside(locks, which, path, !checking);
    if (state == LockState::absent) {
        Text line = textOf("no lock file ");
        appendText(line, shortenedInMiddle(textOf(lockPath(locks, which)), maxText / 2));
        appendLiteral(line, ": checking without a lock");
        writeErrorLine(line.bytes, line.length);
    }
    if (state == LockState::busy) {
        bool replaced = lockKeptReplaced(locks, which);
        Text rest = textOf(replaced ? "" : "another run held ");
        appendText(rest, shortenedInMiddle(textOf(lockPath(locks, which)), maxText / 2));
        if (replaced) {
            appendLiteral(rest, " was removed and made anew each of the ");
            appendNumber(rest, lockTries, 0);
            appendLiteral(rest, " times this run took it");
        } else {
            appendLiteral(rest, " for ");
            appendNumber(rest, lockWaitSeconds, 0);
            appendLiteral(rest, " seconds");
        }
        abortRun("Another run is using ", path, ".", joinReason(path, rest));
    }
    if (state == LockState::refused) {
        Text lock = textOf(lockPath(locks, which));
        abortRun("Error opening ", lock, ".", failureReason(lock, lockFailure(locks, which)));
    }
}

// The index, and the history that games may share, each one run at a time.
void lockFiles(RunState& run) {
    bool checking = run.transaction.checking;
    takeRunLock(run.locks, LockedFile::index, run.rankConfig.indexPath, checking);
    if (const Text* history = pathOfRunFile(run, RunFileKind::history)) {
        takeRunLock(run.locks, LockedFile::history, *history, checking);
    }
    // The site's lock lies in its folder: "DIR/.stelvix-site.lock".
    if (const Text* site = pathOfRunFile(run, RunFileKind::site)) {
        Text beside = *site;
        appendLiteral(beside, "/.stelvix-site");
        takeRunLock(run.locks, LockedFile::site, beside, checking);
    }
}

// An empty path names no file; the messages say which line or option it is.
void nameEmptyPaths(const RunState& run) {
    const RankConfig& rankConfig = run.rankConfig;
    const Text* lines[] = {&rankConfig.listingPath, &rankConfig.plainReportPath, &rankConfig.ansiReportPath,
                           &rankConfig.indexPath};
    int number = 2;
    for (const Text* line : lines) {
        Text description = run.commandLine.plainArgs[0];
        appendLiteral(description, ": line ");
        appendNumber(description, number++, 0);
        appendLiteral(description, " is empty");
        nameEmptyPath(*line, description);
    }
    for (const OptionRow& option : optionTable) {
        const Text* path = takesFile(option) ? pathOfRunFile(run, option.file) : nullptr;
        if (path != nullptr) {
            Text description = textOf(option.word);
            appendLiteral(description, "= names no file");
            nameEmptyPath(*path, description);
        }
    }
}

// The listing, by its turn against the last run's: an older turn stops the
// run; the same turn again (a re-run, or a corrected listing) is merged as
// the last run merged its listing, so it shows what that run would have.
void mergeListingOfItsTurn(RunState& run) {
    Roster& roster = run.roster;
    const Text& listingPath = run.rankConfig.listingPath;
    ListingHeader header = openScoreListing(listingPath, roster);
    TurnAgainstLast against = turnAgainstLast(roster);
    if (against == TurnAgainstLast::older) {
        stopOlderTurn(listingPath, roster);
    }
    if (against == TurnAgainstLast::same) {
        restoreBeforeLastRun(roster);
    }
    mergeScoreListing(header, listingPath, run.rankConfig.indexPath, roster);
    run.publishing.correcting = against == TurnAgainstLast::same && lastListingDiffers(roster);
}

// A re-run of the listing the last run read shows what that run showed:
// its last values come back before anything is ranked or published.
void keepLastValuesOfARerun(Roster& roster) {
    if (keepLastValuesOfSameListing(roster)) {
        writeLine("Same score listing as the last run: previous values kept.");
    }
}

// Every file is complete: the reports, then the index, go into place; a
// check run removes them instead, once it knows they could.
void commitRun(Transaction& transaction) {
    // The commit changes the run's files: no walk of before holds after it.
    startKeptWalks();
    commitOutputs(transaction);
}

// The usage case: no configuration file named.
[[noreturn]] void endWithUsage(const CommandLine& commandLine) {
    writeLine("Usage: STELVIX Config_file_name");
    writeLine("");
    writeUsageHint(commandLine);
    // A switch such as "-h" or "/?" asked for help the DOS way.
    if (commandLine.switchCount > 0 && commandLine.unusedPathWord.length == 0) {
        const char hint[] = "no configuration file named; try --help";
        writeErrorLine(hint, sizeof hint - 1);
    }
    beep();
    endRun(exitUsage);
}

// From the command line to the run's files locked and walked: help and
// version, the banner, the options that need others, the configuration,
// then the locks.
void openRun(RunState& run) {
    const CommandLine& commandLine = run.commandLine;
    if (commandLine.helpAsked || commandLine.versionAsked) {
        writeHelpOrVersion(commandLine.helpAsked);
        endRun(exitSuccess);
    }
    warnAboutUnknownOptions();
    writeBanner();
    if (commandLine.plainArgCount == 0) {
        endWithUsage(commandLine);
    }
    requireHistoryForSite(run);
    requireSiteAddress(run);
    startTransaction(run.transaction, commandLine.checkAsked);
    // The configuration is known by the handle it was read through.
    readRankConfig(commandLine.plainArgs[0], run.rankConfig,
                   run.files.identities[static_cast<int>(RunFileKind::config)]);
    nameUndoRecord(run);
    nameEmptyPaths(run);
    lockFiles(run);
    // Under the locks no file of the run changes before the commit: each
    // path is walked and looked up once from here on.
    keepWalks();
    identifyRunFiles(run);
}

} // namespace

// The pages reach the run's archive by this name.
TurnArchive& archive = runState.archive;

void runRanking() {
    RunState& run = runState;
    const CommandLine& commandLine = run.commandLine;
    openRun(run);
    if (commandLine.undoAsked) {
        runUndo(run);
    }
    Roster& roster = run.roster;
    initPlayerTable(roster.playerTable);
    loadPlayerIndex(run.rankConfig.indexPath, roster);
    forgetEmpires(commandLine.forgetNames, commandLine.forgetCount, run.rankConfig.indexPath, roster);
    mergeListingOfItsTurn(run);
    warnAboutReturnedEmpires(commandLine.forgetNames, commandLine.forgetCount, run.rankConfig.listingPath,
                             roster);
    computeTotals(roster);
    readHistory(run);
    keepLastValuesOfARerun(roster);
    // The ranking, once, for the tables, the page, the document and the
    // history alike.
    rankStandingsInto(roster, run.standings);
    WrittenHistory planned = planHistory(run);
    run.publishing.historyLine = planned.present ? historyLineOf(planned) : Text{};
    run.publishing.indexWritten =
        savePlayerIndex(run.rankConfig.indexPath, sameFileAs(run, RunFileKind::index), roster,
                        run.publishing.historyLine, run.transaction);
    writeUndoRecordOfRun(run, run.publishing.indexWritten, planned);
    openReportFiles(run);
    openPublishedFiles(run);
    openSite(run);
    writeRankings(run.standings, run.rankConfig, roster);
    closeReports(run.rankConfig);
    writePublishedFiles(run);
    writeSite(run);
    // Every copy of the history is made: the file it was read from goes
    // before the new one takes its place.
    closeKeptFile(run.history.kept);
    commitRun(run.transaction);
    if (run.transaction.checking) {
        writeLine("Check only: no file changed.");
    } else {
        warnAboutCorrectedTurn(run);
    }
    finishAllWarnings();
    endRun(exitSuccess);
}

void startRunState() {
    // What an earlier run left open goes first: its temporaries, its locks,
    // the history it kept open.
    abandonStagedFiles();
    releaseRunLocks();
    closeKeptFiles();
    startKeptWalks();
    startFailureState();
    if (runStateUsed) {
        runState = RunState{};
    }
    runStateUsed = true;
    startRunLocks(runState.locks);
    startTransaction(runState.transaction, false);
}

void startProgram(int argumentCount, char** arguments) {
    startRunState();
    startPlatform(argumentCount, arguments);
    startAlarm();
    startConsole();
    fillColorPalette();
    collectArguments(runState.commandLine);
    runRanking();
}
