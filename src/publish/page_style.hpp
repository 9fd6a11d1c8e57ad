// The style sheet of the web page, in the colours of the configuration's
// six colour pairs, as the bulletin shows them.
#pragma once

#include "config/rank_config.hpp"
#include "io/text_file.hpp"

// With charts, the rules the charts of the game's course need as well.
void writePageStyle(TextFile& file, const RankConfig& rankConfig, bool charts);
