// The foot of the web page.
#include "page/page_footer.hpp"

#include "io/path/paths.hpp"
#include "publish/published_text.hpp"
#include "support/version.hpp"

#include <charconv>
#include <chrono>

namespace {

// A number of at most that many digits, with leading zeros.
void writeDigits(TextFile& file, long long value, int digits) {
    char text[decimalCapacity];
    int length = static_cast<int>(std::to_chars(text, text + sizeof text, value).ptr - text);
    // Only pads, never cuts: 7 in two digits becomes "07", while a value with more digits than
    // asked for is written in full.
    for (int pad = length; pad < digits; ++pad) {
        writeLiteral(file, "0");
    }
    writeBytes(file, text, length);
}

// Writes date, hour and minute in UTC, with the given byte between date and time. For 1000000
// seconds, 11 whole days give 1970-01-12 and the remaining 49600 seconds give 13:46. Both
// divisions round toward zero, so the time must not be negative.
void writeDate(TextFile& file, long long seconds, char between) {
    constexpr long long secondsOfDay = 86400;
    std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{seconds / secondsOfDay}}};
    long long inDay = seconds % secondsOfDay;
    writeDigits(file, static_cast<int>(date.year()), 4);
    writeLiteral(file, "-");
    writeDigits(file, static_cast<unsigned>(date.month()), 2);
    writeLiteral(file, "-");
    writeDigits(file, static_cast<unsigned>(date.day()), 2);
    writeBytes(file, &between, 1);
    writeDigits(file, inDay / 3600, 2);
    writeLiteral(file, ":");
    writeDigits(file, inDay / 60 % 60, 2);
}

// "/" and ":" are outside this set, so writeLink writes its separators itself and passes only
// single parts through writeEncoded.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void writeEncoded(TextFile& file, const char* bytes, int count) {
    constexpr char hex[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        // Unsigned, so that a byte from 0x80 up yields two indexes from 0 to 15 below; a space
        // (0x20) becomes "%20".
        auto c = static_cast<unsigned char>(bytes[i]);
        if (isUnreserved(c)) {
            writeBytes(file, bytes + i, 1);
        } else {
            const char escaped[3] = {'%', hex[c >> 4], hex[c & 15]};
            writeBytes(file, escaped, 3);
        }
    }
}

// The folder parts of a path, "." parts left out, and where its file name
// starts.
struct PathParts {
    int count;
    // Each stored part takes at least one byte plus the separator that ends it, so a path of
    // maxText bytes cannot hold more than maxText / 2 of them.
    int start[maxText / 2 + 1];
    int length[maxText / 2 + 1];
    int name;
};

// One slot for the page and one for the target, so that both results can be held at once. The next
// call that uses a slot overwrites it, so no reference may be kept beyond that.
PathParts partsBuffers[2];

// "web/./a/x.html" gives the parts "web" and "a", with the name starting at 8. A leading separator
// leaves no part, so "/web/" and "web/" look alike here and callers must compare isAbsolute as
// well. A ".." is kept as an ordinary part.
const PathParts& partsOf(const Text& path, PathParts& parts) {
    parts.count = 0;
    int from = 0;
    for (int i = 0; i < path.length; ++i) {
        if (!endsFolderPart(path.bytes[i])) {
            continue;
        }
        bool dot = i - from == 1 && path.bytes[from] == '.';
        // An empty part, from a leading or doubled separator, is dropped too.
        if (i > from && !dot) {
            parts.start[parts.count] = from;
            parts.length[parts.count++] = i - from;
        }
        from = i + 1;
    }
    parts.name = from;
    return parts;
}

bool samePart(const Text& a, const PathParts& pa, int i, const Text& b, const PathParts& pb, int j) {
    if (pa.length[i] != pb.length[j]) {
        return false;
    }
    for (int k = 0; k < pa.length[i]; ++k) {
        if (a.bytes[pa.start[i] + k] != b.bytes[pb.start[j] + k]) {
            return false;
        }
    }
    return true;
}

// The drive letter of a path that starts with one ("C:", on systems where
// ":" ends a folder part), else 0.
char driveOf(const Text& path) {
    return path.length >= 2 && path.bytes[1] == ':' && endsFolderPart(':') ? path.bytes[0] : '\0';
}

bool isAbsolute(const Text& path) {
    // A drive alone does not make a path absolute: a separator must follow it. The length test
    // also keeps an empty path from being read.
    int root = driveOf(path) != '\0' ? 2 : 0;
    return path.length > root && endsFolderPart(path.bytes[root]);
}

// The number of folder parts the page and the target share.
int commonParts(const Text& page, const PathParts& from, const Text& target, const PathParts& to) {
    int common = 0;
    while (common < from.count && common < to.count && samePart(page, from, common, target, to, common)) {
        ++common;
    }
    return common;
}

void writeLinkTo(TextFile& file, const char* label, const Text& page, const Text& target) {
    // writeLink does not check whether a link is possible, so this test has to come first.
    if (!canLink(page, target)) {
        // No link leads there from the page: the file is named instead.
        writeLiteral(file, "<li>");
        writeLiteral(file, label);
        writeLiteral(file, ": ");
        writeConvertedText(file, target, Escaping::html);
        writeLiteral(file, "</li>\n");
        return;
    }
    writeLiteral(file, "<li><a href=\"");
    writeLink(file, page, target);
    writeLiteral(file, "\">");
    writeLiteral(file, label);
    writeLiteral(file, "</a></li>\n");
}

} // namespace

void writeMachineTime(TextFile& file, long long seconds) {
    writeDate(file, seconds, 'T');
    writeLiteral(file, ":");
    writeDigits(file, seconds % 60, 2);
    writeLiteral(file, "Z");
}

void writeUtcTime(TextFile& file, long long seconds) {
    writeLiteral(file, "<time datetime=\"");
    writeMachineTime(file, seconds);
    writeLiteral(file, "\">");
    writeDate(file, seconds, ' ');
    writeLiteral(file, " UTC</time>");
}

bool canLink(const Text& page, const Text& target) {
    // No path leads from one drive to another.
    if (driveOf(page) != driveOf(target)) {
        return false;
    }
    // With one path absolute and the other relative, their folders cannot be compared; only an
    // absolute target can be named without knowing the page's folder.
    if (isAbsolute(page) != isAbsolute(target)) {
        return isAbsolute(target);
    }
    const PathParts& from = partsOf(page, partsBuffers[0]);
    const PathParts& to = partsOf(target, partsBuffers[1]);
    // The page's folders beyond the shared ones are those writeLink climbs out of. Climbing out of
    // ".." would need a folder name the path does not give: from "../web/index.html",
    // "../data/x.json" can be reached, but "data/x.json" cannot.
    for (int i = commonParts(page, from, target, to); i < from.count; ++i) {
        if (from.length[i] == 2 && page.bytes[from.start[i]] == '.' && page.bytes[from.start[i] + 1] == '.') {
            return false;
        }
    }
    return true;
}

void writeLink(TextFile& file, const Text& page, const Text& target) {
    const PathParts& from = partsOf(page, partsBuffers[0]);
    const PathParts& to = partsOf(target, partsBuffers[1]);
    if (isAbsolute(page) != isAbsolute(target)) {
        for (int i = 0; i < to.count; ++i) {
            writeLiteral(file, "/");
            writeEncoded(file, target.bytes + to.start[i], to.length[i]);
        }
        writeLiteral(file, "/");
        writeEncoded(file, target.bytes + to.name, target.length - to.name);
        return;
    }
    // From "web/a/index.html" to "web/data/x.json" one part is shared, so one "../" leaves "a" and
    // the link is "../data/x.json".
    int common = commonParts(page, from, target, to);
    for (int i = common; i < from.count; ++i) {
        writeLiteral(file, "../");
    }
    for (int i = common; i < to.count; ++i) {
        writeEncoded(file, target.bytes + to.start[i], to.length[i]);
        writeLiteral(file, "/");
    }
    writeEncoded(file, target.bytes + to.name, target.length - to.name);
}

bool liesInOrUnder(const Text& page, const Text& target) {
    if (driveOf(page) != driveOf(target) || isAbsolute(page) != isAbsolute(target)) {
        return false;
    }
    const PathParts& from = partsOf(page, partsBuffers[0]);
    const PathParts& to = partsOf(target, partsBuffers[1]);
    // Every folder of the page must be shared, as a link that climbs even once leaves the page's
    // folder.
    if (commonParts(page, from, target, to) < from.count) {
        return false;
    }
    // The shared start is not enough: "web/../x.csv" begins with the page's folder "web" and then
    // leaves it.
    for (int i = from.count; i < to.count; ++i) {
        if (to.length[i] == 2 && target.bytes[to.start[i]] == '.' && target.bytes[to.start[i] + 1] == '.') {
            return false;
        }
    }
    return true;
}

void writeFileLinks(TextFile& file, const PublishedPaths& paths) {
    // The length is tested first because an empty path would pass as lying beside a page such as
    // "index.html". A history that passes both tests can also be linked, since no page folder is
    // left to climb out of.
    bool history = paths.history.length > 0 && liesInOrUnder(paths.page, paths.history);
    // Returns before the list is opened, so that no empty list is written.
    if (paths.document.length == 0 && !history) {
        return;
    }
    writeLiteral(file, "<ul class=\"files\">\n");
    // The document may lie outside the page's folder; writeLinkTo then links it by another route
    // or just names it.
    if (paths.document.length > 0) {
        writeLinkTo(file, "The rankings as JSON", paths.page, paths.document);
    }
    if (history) {
        writeLinkTo(file, "The history of the game as CSV", paths.page, paths.history);
    }
    writeLiteral(file, "</ul>\n");
}

void writePageFooter(TextFile& file, const PublishedPaths& paths, long long seconds) {
    writeLiteral(file, "<footer>\n<p>Made by ");
    writeLiteral(file, programTitle);
    writeLiteral(file, " on ");
    writeUtcTime(file, seconds);
    // The paragraph is closed before the links, since HTML allows no list inside one.
    writeLiteral(file, ".</p>\n");
    writeFileLinks(file, paths);
    writeLiteral(file, "</footer>\n");
}
