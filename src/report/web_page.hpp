// The rankings as one self-contained HTML5 page: no script, no external
// resource, the operator's colours, readable on a phone.
#pragma once

#include "platform/text_file.hpp"

// Writes the page of the standings to the file.
void writeWebPage(TextFile& file);
