// The rankings as one self-contained HTML5 page: no script, no external
// resource, the operator's colours, readable on a phone.
#pragma once

#include "io/file/text_file.hpp"
#include "page/page_footer.hpp"
#include "publish/page_source.hpp"

#include "support/text.hpp"

// Writes the page of the source's standings to the file; with this run's
// turn of a history, the charts of the game's course too, from the archive
// of its turns; its foot names the time it was made (seconds since 1970)
// and links the other published files. False when the history had to be
// read again and could not be (never for a page of the site, whose charts
// the site draws from the archive itself).
bool writeWebPage(TextFile& file, const PageSource& source, const PublishedPaths& paths, long long madeAt);
// "▲2" and the like for the eye, coloured, and words for a screen reader:
// the move of the slot's place by planets (or by production) since the
// last turn.
void writeMove(TextFile& file, const PageSource& source, int slot, bool planets);
