// The whole program run: start-up, the banner, the phases in their fixed
// order, and the one way in which every failure ends the run.
#include "run/run_ranking.hpp"

#include "config/rank_config.hpp"
#include "platform/console.hpp"
#include "platform/program.hpp"
#include "report/color_palette.hpp"
#include "report/rankings.hpp"
#include "report/report_writer.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"
#include "run/arguments.hpp"
#include "support/alarm.hpp"

namespace {

constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

void writeLine(const char* literal) {
    consoleWriteLiteral(literal);
    consoleLineEnd();
}

void createReportFile(TextFile& file, const Text& path) {
    resetTextFile(file);
    createForWriting(file, path);
    if (takeIoFailure() != 0) {
        consoleWriteLiteral("Error opening ");
        consoleWriteText(path);
        consoleWriteLiteral(".");
        consoleLineEnd();
        abortRun();
    }
}

// The report files keep the shared pending failure while the tables are
// written; once both are closed, the first of them that failed is named.
void checkReportFiles() {
    takeIoFailure();
    unsigned plainFailure = reportWriter.plainFile.firstFailure;
    unsigned ansiFailure = reportWriter.ansiFile.firstFailure;
    if (plainFailure == 0 && ansiFailure == 0) {
        return;
    }
    bool plainFirst = plainFailure != 0 && (ansiFailure == 0 || plainFailure < ansiFailure);
    consoleWriteLiteral("Error writing ");
    consoleWriteText(plainFirst ? rankConfig.plainReportPath : rankConfig.ansiReportPath);
    consoleWriteLiteral(".");
    consoleLineEnd();
    abortRun();
}

} // namespace

void abortRun() {
    writeLine("Aborting...");
    beep();
    stopProgram(exitFailure);
}

void openReportFiles() {
    createReportFile(reportWriter.plainFile, rankConfig.plainReportPath);
    createReportFile(reportWriter.ansiFile, rankConfig.ansiReportPath);
}

void runRanking() {
    writeLine("Stelvix Version 1.1 (c) 2026 The Stelvix developers");
    if (plainArgCount == 0) {
        writeLine("Usage: STELVIX Config_file_name");
        writeLine("");
        beep();
        stopProgram(exitUsage);
    }
    readRankConfig(plainArgs[0]);
    initPlayerTable();
    loadPlayerIndex();
    importScoreListing();
    computeTotals();
    savePlayerIndex();
    openReportFiles();
    writeRankings();
    checkReportFiles();
    stopProgram(exitSuccess);
}

void startProgram(int argumentCount, char** arguments) {
    startPlatform(argumentCount, arguments);
    startSupport();
    startConsole();
    fillColorPalette();
    collectArguments();
    runRanking();
}
