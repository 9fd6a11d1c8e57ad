// The rankings as one self-contained HTML5 page: no script, no external
// resource, the operator's colours, readable on a phone.
#pragma once

#include "io/text_file.hpp"

#include "support/text.hpp"

// Writes the page of the standings to the file; with this run's turn of a
// history (at historyPath), the charts of the game's course too. False when
// the history cannot be read.
bool writeWebPage(TextFile& file, const Text& historyPath);
