// The style sheet of the web page, in the colours of the configuration's
// six colour pairs, as the bulletin shows them.
#pragma once

#include "platform/text_file.hpp"

void writePageStyle(TextFile& file);
