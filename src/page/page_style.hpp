// The style sheet of the web page, in the colours of the configuration's
// six colour pairs, as the bulletin shows them.
#pragma once

#include "config/rank_config.hpp"
#include "io/file/text_file.hpp"

// With charts, the rules the charts of the game's course need as well.
// The start of every page of the program: the doctype, the head's metadata
// (UTF-8, the phone's width, the generator) and the opening title tag.
void writePageStart(TextFile& file);
void writePageStyle(TextFile& file, const RankConfig& rankConfig, bool charts);

// The colour a pair's foreground number stands for, as 0xRRGGBB: the PC's
// text-mode colours, light grey for a number without one.
unsigned pcForegroundRgb(std::uint8_t number);

// The rows of the empires that left the game, greyed on the alive rows'
// background: a style of its own, which only a page with such rows has.
void writeLeftRowStyle(TextFile& file, const RankConfig& rankConfig);
