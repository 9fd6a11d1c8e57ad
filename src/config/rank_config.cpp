// The configuration file: where the run's files are, whose name heads the
// tables, and the colours of the ANSI report.
#include "config/rank_config.hpp"

#include "io/file/text_file.hpp"
#include "io/file/text_reading.hpp"
#include "io/proc/abort_run.hpp"
#include "io/proc/run_user.hpp"

#include <initializer_list>

namespace {

// The configuration is read through the run's one input file, open only
// while it is read.
TextFile& configFile = inputFile;

constexpr int configLines = 17;

// Only the low 8 bits of the value count, so 256 gives 0 and -1 gives 255.
// present counts the values the file held.
std::uint8_t readColorNumber(int& present) {
    present += noWordFollows(configFile) ? 0 : 1;
    return static_cast<std::uint8_t>(readNumber(configFile));
}

void readColorPair(ColorPair& pair, int& present) {
    pair.foreground = readColorNumber(present);
    pair.background = readColorNumber(present);
}

// A file that ends early gives its missing colours 0, black on black: it
// is said, naming the lines that are missing.
void warnAboutMissingLines(const Text& fileName, int present) {
    if (present >= configLines) {
        return;
    }
    Text rest = textOf(present + 1 == configLines ? "line " : "lines ");
    appendNumber(rest, present + 1, 0);
    if (present + 1 < configLines) {
        appendLiteral(rest, " to ");
        appendNumber(rest, configLines, 0);
    }
    appendLiteral(rest, present + 1 == configLines ? " is missing" : " are missing");
    appendLiteral(rest, " (a configuration has 17 lines; a missing colour is 0)");
    warnAbout(fileName, rest);
}

} // namespace

void readRankConfig(const Text& fileName, RankConfig& rankConfig) {
    FileIdentity read;
    readRankConfig(fileName, rankConfig, read);
}

void readRankConfig(const Text& fileName, RankConfig& rankConfig, FileIdentity& read) {
    FileStatus opened;
    FileStatus folder;
    openKeptForReading(configFile, fileName, opened, folder);
    int openFailure = configFile.failure;
    if (openFailure != 0) {
        abortRun("Cannot open ", fileName, "", failureReason(fileName, openFailure));
    }
    read = openedFileIdentity(opened);
    // The configuration is the one file a run opens before it knows whom
    // it works as: root works as the owner of another user's game.
    workAsOwnerOf(fileName, opened, folder);
    if (looksLikeUtf16(configFile)) {
        closeTextFile(configFile);
        abortRun("Error in reading ", fileName, "", failureReason(fileName, utf16TextFailure));
    }
    // Windows editors may start a UTF-8 file with a byte order mark.
    skipLeadingBytes(configFile, "\xEF\xBB\xBF");
    int present = readLine(configFile, rankConfig.presenterName) ? 1 : 0;
    // A path longer than a text holds names no file: cut, it could name
    // another one.
    for (Text* path : {&rankConfig.listingPath, &rankConfig.plainReportPath, &rankConfig.ansiReportPath,
                       &rankConfig.indexPath}) {
        present += readLine(configFile, *path) ? 1 : 0;
        if (configFile.lastLineLength > maxText) {
            markOverlongPath(*path);
        }
    }
    // The file lists the pairs in this order, foreground first in each.
    readColorPair(rankConfig.headingColor, present);
    readColorPair(rankConfig.frameColor, present);
    readColorPair(rankConfig.aliveRowColor, present);
    readColorPair(rankConfig.backdropColor, present);
    readColorPair(rankConfig.shadowColor, present);
    readColorPair(rankConfig.deadRowColor, present);
    int readFailure = configFile.failure;
    closeTextFile(configFile);
    if (readFailure != 0) {
        abortRun("Error in reading ", fileName, "", failureReason(fileName, readFailure));
    }
    warnAboutMissingLines(fileName, present);
}
