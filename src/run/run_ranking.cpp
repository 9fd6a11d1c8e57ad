// The whole program run: start-up, the banner, the phases in their fixed
// order, and the opening and closing of the report files.
#include "run/run_ranking.hpp"

#include "config/rank_config.hpp"
#include "platform/abort_run.hpp"
#include "platform/alarm.hpp"
#include "platform/console.hpp"
#include "platform/program.hpp"
#include "report/color_palette.hpp"
#include "report/rankings.hpp"
#include "report/report_writer.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"
#include "run/arguments.hpp"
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
    if (!createReportFile(which, reportPath(which))) {
        abortRun("Error opening ", reportPath(which), ".");
    }
}

// Both report files are closed; the first of them that failed while the
// tables were written is named.
void closeReports() {
    ReportFile failed = closeReportFiles();
    if (failed != ReportFile::none) {
        abortRun("Error writing ", reportPath(failed), ".");
    }
}

} // namespace

void openReportFiles() {
    openReportFile(ReportFile::plain);
    openReportFile(ReportFile::ansi);
}

void runRanking() {
    writeBanner();
    if (plainArgCount == 0) {
        writeLine("Usage: STELVIX Config_file_name");
        writeLine("");
        beep();
        stopProgram(exitUsage);
    }
    readRankConfig(plainArgs[0]);
    initPlayerTable();
    loadPlayerIndex(rankConfig.indexPath);
    importScoreListing(rankConfig.listingPath);
    computeTotals();
    savePlayerIndex(rankConfig.indexPath);
    openReportFiles();
    writeRankings();
    closeReports();
    stopProgram(exitSuccess);
}

void startProgram(int argumentCount, char** arguments) {
    startPlatform(argumentCount, arguments);
    startAlarm();
    startConsole();
    fillColorPalette();
    collectArguments();
    runRanking();
}
