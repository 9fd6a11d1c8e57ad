// The foot of the web page: what made it, when, and links to the other
// files this run published.
#pragma once

#include "io/file/text_file.hpp"
#include "support/text.hpp"

// The paths of the files a run publishes; an empty path is one this run
// does not write.
struct PublishedPaths {
    Text page;
    Text document;
    Text history;
};

// "2026-12-24 23:50 UTC" and its machine form, for a time in seconds
// since 1970 (up to the year 9999).
void writeUtcTime(TextFile& file, long long seconds);
// The machine form alone, as RFC 3339 has it: "2026-12-24T23:50:00Z".
void writeMachineTime(TextFile& file, long long seconds);

// Whether a link can lead from the page to the target: not from an
// absolute page to a relative target, nor out of a page folder through "..",
// nor to another drive (or to a drive from a path without one).
bool canLink(const Text& page, const Text& target);
// The link from the page to the target, as href wants it: the file name
// when both share a folder, a path relative to the page's folder when both
// are given the same way (both absolute, or both relative), otherwise the
// absolute target; bytes outside the unreserved set percent-encoded.
void writeLink(TextFile& file, const Text& page, const Text& target);

// Whether the target lies in the page's folder or under it, as far as the
// paths tell: given the same way, and reached without "..". A page links
// the history only then: a file outside the web folder is no file the
// players can fetch, or shows them the game's folder where it is served.
bool liesInOrUnder(const Text& page, const Text& target);

void writePageFooter(TextFile& file, const PublishedPaths& paths, long long seconds);
// The foot's links to the other published files alone ("<ul
// class="files">"), nothing when there are none.
void writeFileLinks(TextFile& file, const PublishedPaths& paths);
