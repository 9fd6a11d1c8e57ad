// The ANSI report as a terminal of 80 columns draws it, for the browser:
// each code page 437 character as its Unicode equivalent, each cell in the
// colours the report's sequences give (the 16 colours of the CGA palette,
// light grey on black before the first), runs of one colour in one
// element. The text stays text: selectable, and read by screen readers. It
// stands in the site's page, with its heading, navigation and foot (naming
// the time it was made).
#pragma once

#include "io/file/text_file.hpp"
#include "publish/page_source.hpp"

void writeClassicView(TextFile& file, const PageSource& source, const char* ansi, int length,
                      long long madeAt);
