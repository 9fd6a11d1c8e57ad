// The rankings as one self-contained HTML5 page: no script, no external
// resource, the operator's colours, readable on a phone.
#pragma once

#include "io/text_file.hpp"
#include "publish/page_footer.hpp"
#include "publish/page_source.hpp"

#include "support/text.hpp"

// Writes the page of the source's standings to the file; with this run's
// turn of a history (at historyPath), the charts of the game's course too;
// its foot names the time it was made (seconds since 1970) and links the
// other published files. False when the history cannot be read (never for
// a page of the site, whose charts the archive of the turns gathered).
bool writeWebPage(TextFile& file, const PageSource& source, const Text& historyPath,
                  const PublishedPaths& paths, long long madeAt);
// "▲2" and the like for the eye, coloured, and words for a screen reader:
// the move of the slot's place by planets (or by production) since the
// last turn.
void writeMove(TextFile& file, const PageSource& source, int slot, bool planets);
