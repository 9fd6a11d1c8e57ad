// The configuration file: where the run's files are, whose name heads the
// tables, and the colours of the ANSI report.
#pragma once

#include "io/path/file_identity.hpp"
#include "support/text.hpp"

#include <cstdint>

struct ColorPair {
    std::uint8_t foreground;
    std::uint8_t background;
};

struct RankConfig {
    Text presenterName;
    Text listingPath;
    Text plainReportPath;
    Text ansiReportPath;
    Text indexPath;
    ColorPair backdropColor;
    ColorPair headingColor;
    ColorPair frameColor;
    ColorPair aliveRowColor;
    ColorPair deadRowColor;
    ColorPair shadowColor;
};

// Reads the 17 lines of the named file into rankConfig. Ends the run with
// "Cannot open " or "Error in reading " when the file cannot be read.
void readRankConfig(const Text& fileName, RankConfig& rankConfig);
// The same, and the identity of the file read, from the handle it was read
// through, for the same-file rule; the walk that found it is kept.
void readRankConfig(const Text& fileName, RankConfig& rankConfig, FileIdentity& read);
