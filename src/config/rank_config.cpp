// The configuration file: where the run's files are, whose name heads the
// tables, and the colours of the ANSI report.
#include "config/rank_config.hpp"

#include "io/abort_run.hpp"
#include "io/text_file.hpp"
#include "io/text_reading.hpp"

#include <initializer_list>

namespace {

// The configuration's file and its buffer; open only while it is read.
TextFile configFile;

std::uint8_t readColorNumber() {
    // Only the low 8 bits of the value count, so 256 gives 0 and -1 gives 255.
    return static_cast<std::uint8_t>(readNumber(configFile));
}

void readColorPair(ColorPair& pair) {
    pair.foreground = readColorNumber();
    pair.background = readColorNumber();
}

} // namespace

void readRankConfig(const Text& fileName, RankConfig& rankConfig) {
    resetTextFile(configFile);
    openForReading(configFile, fileName);
    int openFailure = takeIoFailure();
    if (openFailure != 0) {
        abortRun("Cannot open ", fileName, "", failureReason(fileName, openFailure));
    }
    // Windows editors may start a UTF-8 file with a byte order mark.
    skipLeadingBytes(configFile, "\xEF\xBB\xBF");
    readLine(configFile, rankConfig.presenterName);
    // A path longer than a text holds names no file: cut, it could name
    // another one.
    for (Text* path : {&rankConfig.listingPath, &rankConfig.plainReportPath, &rankConfig.ansiReportPath,
                       &rankConfig.indexPath}) {
        readLine(configFile, *path);
        if (configFile.lastLineLength > maxText) {
            markOverlongPath(*path);
        }
    }
    // The file lists the pairs in this order, foreground first in each.
    readColorPair(rankConfig.headingColor);
    readColorPair(rankConfig.frameColor);
    readColorPair(rankConfig.aliveRowColor);
    readColorPair(rankConfig.backdropColor);
    readColorPair(rankConfig.shadowColor);
    readColorPair(rankConfig.deadRowColor);
    int readFailure = takeIoFailure();
    closeTextFile(configFile);
    dropFailureOfReadFile();
    if (readFailure != 0) {
        abortRun("Error in reading ", fileName, "", failureReason(fileName, readFailure));
    }
}
