// Parts of the web page that are plain functions: where the charts' end
// labels go, which empire each row of a turn belongs to, the links between
// published files, the time of generation.
#include "chart/chart_gathering.hpp"
#include "chart/chart_scale.hpp"
#include "chart/chart_writer.hpp"
#include "io/file/text_file.hpp"
#include "io/proc/wall_clock.hpp"
#include "os/path_rules.hpp"
#include "os/system.hpp"
#include "page/news_markup.hpp"
#include "page/page_footer.hpp"
#include "page/site_links.hpp"
#include "publish/published_text.hpp"
#include "support/limits.hpp"

#include "harness.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Shared by every call of written, which resets it first. One call must therefore finish before
// the next begins: a writer that itself called written would reset the file it is still writing
// to.
TextFile out;

// What a writer writes, through a scratch file.
template <typename Write>
std::string written(Write write) {
    // The folder is removed when this function returns, so the bytes are read into the returned
    // string while it still exists.
    ScratchFolder folder;
    resetTextFile(out);
    createForWriting(out, textFrom(folder.path("out")));
    write(out);
    // Closing comes before both the check and the read, so that a failure recorded during the
    // close is noticed too and the file is complete when it is read back.
    closeTextFile(out);
    EXPECT_EQ(out.failure, 0);
    return folder.read("out");
}

// Charts of empires over turns, each empire's name of nameLength bytes (a
// "&" the page writes as "&amp;"), its values walking.
void startTestCharts(int turns, int empires, int nameLength) {
    startCharts(turns, empires);
    charts.marked = true;
    // With -1 no empire is the page's own, which is how a turn's page draws the charts; chartsOf
    // changes this for each page and puts it back.
    charts.own = -1;
    for (int empire = 0; empire < empires; ++empire) {
        charts.ids[empire] = empire + 1;
        charts.keys[empire] = EmpireKey{empire, empire + 1};
        charts.names[empire].length = nameLength;
        for (int i = 0; i < nameLength; ++i) {
            // The first letter tells the empires apart, 'A' to 'T' for twenty of them. Each
            // further byte is an "&" that takes five bytes once escaped, so a name of 400 bytes
            // becomes 1 + 399 * 5 = 1996 bytes on the page.
            charts.names[empire].bytes[i] = i == 0 ? static_cast<char>('A' + empire) : '&';
        }
    }
    for (int turn = 1; turn <= turns; ++turn) {
        for (int empire = 0; empire < empires; ++empire) {
            // The places of one turn are a permutation of 1 to empires that shifts by one each
            // turn, so no two empires share a place. With three empires, turn 1 gives the places
            // 2, 3, 1, and the reversed places passed last are 2, 1, 3.
            int place = (empire + turn) % empires + 1;
            // The values are computed, not random, so the same arguments build the same charts
            // again. The first runs from 10 to 46 and the second from 1000 to 1970 in steps of 97.
            // For empire 1 the condition turns false from the middle on, at turn 20 of 40, so one
            // course differs from the rest.
            noteCourse(empire, turn, empire != 1 || turn < turns / 2, 10 + (empire * turn) % 37,
                       1000 + 97 * ((empire + 3) * turn % 11), place, empires + 1 - place);
        }
    }
    // Settled only after the courses of all turns are noted, and before anything is drawn from
    // them.
    settleCharts();
}

// Each chart as an empire's page (or, for -1, a turn's) writes it.
std::vector<std::string> chartsOf(const std::vector<int>& owners, const HistoryTurn& historyTurn) {
    // The result is ordered by owner and then by metric, so two calls with the same owners can be
    // compared element by element.
    std::vector<std::string> pages;
    for (int own : owners) {
        for (int metric = 0; metric < chartMetrics; ++metric) {
            charts.own = own;
            pages.push_back(written(
                [&](TextFile& file) { writeChart(file, static_cast<ChartMetric>(metric), historyTurn); }));
        }
    }
    // Puts back the value startTestCharts set, so that drawChartsOnce, called after this in the
    // test, does not start with the last owner still selected.
    charts.own = -1;
    return pages;
}

struct DrawnCase {
    const char* name;
    int turns;
    int empires;
    int nameLength;
    // The longest chart is more than a chart drawn once can keep.
    bool tooBig;
};

// Draws the charts of each page directly, then calls drawChartsOnce and asks for the same pages
// again: the bytes must be equal whether or not a chart was small enough to be kept. Finally the
// charts are started with other names, to show that nothing kept from before is used.
TEST(DrawnCharts, AreCopiedWithTheBytesOfChartsDrawnForEachPage) {
    const DrawnCase cases[] = {
        {"a crowded rank chart of 20 empires", 40, 20, 12, false},
        {"three empires over 500 turns", 500, 3, 5, false},
        {"names too long to keep", 100, 20, 400, true},
    };
    const std::vector<int> owners = {-1, 0, 7, 19};
    HistoryTurn historyTurn{};
    for (const DrawnCase& test : cases) {
        SCOPED_TRACE(test.name);
        startTestCharts(test.turns, test.empires, test.nameLength);
        std::vector<int> shown;
        for (int own : owners) {
            // Leaves out owners the case does not have: with three empires only -1 and 0 remain of
            // -1, 0, 7 and 19.
            if (own < test.empires) {
                shown.push_back(own);
            }
        }
        // The reference has to be taken before drawChartsOnce, while there is no kept drawing of
        // these charts to copy from.
        std::vector<std::string> each = chartsOf(shown, historyTurn);
        std::size_t longest = 0;
        for (const std::string& chart : each) {
            longest = chart.size() > longest ? chart.size() : longest;
        }
        // Confirms that the case lies on the intended side of the limit. If a change to the markup
        // made the big charts fit, or the small ones not, the comparison below would no longer
        // cover both ways.
        EXPECT_EQ(longest > static_cast<std::size_t>(fileBufferSize), test.tooBig);
        drawChartsOnce(historyTurn);
        EXPECT_EQ(chartsOf(shown, historyTurn), each);
        // Charts started anew are drawn anew, not copied.
        startTestCharts(test.turns, test.empires, test.nameLength + 1);
        // Names one byte longer must change the output, so kept drawings from the earlier start
        // would show up here as equal pages.
        std::vector<std::string> again = chartsOf(shown, historyTurn);
        EXPECT_NE(again, each);
    }
}

struct LabelCase {
    const char* name;
    std::vector<int> wanted;
};

// Centres 30 apart between 17 and 530 leave room for at most 18 labels in a column, since 17 * 30
// = 510 fits into the 513 available. The cases of twenty therefore need a second column, and the
// one that wants 0 also has to be moved into the range.
TEST(ChartLabels, NeverOverlapInAColumnAndStayWithinTheirRange) {
    constexpr int height = 30;
    constexpr int low = 17;
    constexpr int high = 530;
    const LabelCase cases[] = {
        {"apart", {100, 200, 300}},
        {"twenty equal", std::vector<int>(20, 300)},
        {"twenty at the bottom", std::vector<int>(20, 530)},
        {"twenty at the top", std::vector<int>(20, 0)},
        {"close pairs", {100, 105, 110, 400, 401, 402, 403}},
        {"ranks 26 apart", {30, 56, 82, 108, 134, 160, 186, 212, 238, 264}},
    };
    for (const LabelCase& c : cases) {
        int count = static_cast<int>(c.wanted.size());
        // placeLabels fills one centre and one column for each label, so no case may have more
        // than maxLabels of them.
        int centre[maxLabels];
        int column[maxLabels];
        placeLabels(c.wanted.data(), count, height, low, high, centre, column);
        for (int i = 0; i < count; ++i) {
            EXPECT_GE(centre[i], low) << c.name << " label " << i;
            EXPECT_LE(centre[i], high) << c.name << " label " << i;
            for (int j = 0; j < i; ++j) {
                // Labels in different columns may share a height; within one column the centres
                // must be at least a label's height apart, and exactly 30 is allowed because the
                // labels then only touch.
                if (column[i] == column[j]) {
                    EXPECT_GE(std::abs(centre[i] - centre[j]), height)
                        << c.name << " labels " << j << ", " << i;
                }
            }
        }
    }
}

TEST(ChartLabels, StayAtTheirValuesWhenThereIsRoom) {
    // Deliberately unsorted: the results must come back in the order of the input, not in order of
    // height.
    const int wanted[] = {300, 100, 200};
    int centre[3];
    int column[3];
    placeLabels(wanted, 3, 30, 17, 530, centre, column);
    EXPECT_EQ(std::vector<int>(centre, centre + 3), (std::vector<int>{300, 100, 200}));
    EXPECT_EQ(std::vector<int>(column, column + 3), (std::vector<int>{0, 0, 0}));
}

struct LinkCase {
    const char* page;
    const char* target;
    const char* link; // nullptr: none can be made
};

// An EmpireKey holds the name first and the ID second. The wanted list has one entry for each row:
// the index of its empire, or -1 for none.
struct PairingCase {
    const char* name;
    std::vector<EmpireKey> rows;
    std::vector<EmpireKey> empires;
    std::vector<int> wanted;
};

// Exact matches of all rows come before matches by name alone. With rows {0, 9}, {0, 2} and
// empires {0, 2}, {0, 4}, the second row claims empire 0 by name and ID, which leaves empire 1 to
// the first row: {1, 0}. Going row by row would have given empire 0 to the first row. A name of -1
// matches nothing, not even an equal key.
TEST(CourseRows, GoToTheEmpireOfTheirNameAndIdElseOfTheirNameEachOnce) {
    const PairingCase cases[] = {
        {"by name and ID, whatever the order", {{0, 2}, {0, 1}}, {{0, 1}, {0, 2}}, {1, 0}},
        {"an ID the rows changed keeps the name's course", {{0, 7}, {1, 0}}, {{1, 4}, {0, 3}}, {1, 0}},
        {"name and ID first for every row, then the name", {{0, 9}, {0, 2}}, {{0, 2}, {0, 4}}, {1, 0}},
        {"a row left takes the first empire of its name left", {{0, 5}}, {{0, 0}, {0, 2}}, {0}},
        {"an empire takes one row of a turn", {{0, 1}, {0, 1}, {0, 3}}, {{0, 1}}, {0, -1, -1}},
        {"two of one name and ID in their order", {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {0, 1}},
        {"no empire of another name", {{1, 1}, {-1, 1}}, {{0, 1}, {-1, 1}}, {-1, -1}},
    };
    for (const PairingCase& pairing : cases) {
        // 99 is neither -1 nor an index in these cases, so an entry that pairRows leaves unwritten
        // fails the comparison.
        std::vector<int> got(pairing.rows.size(), 99);
        pairRows(pairing.rows.data(), static_cast<int>(pairing.rows.size()), pairing.empires.data(),
                 static_cast<int>(pairing.empires.size()), got.data());
        EXPECT_EQ(got, pairing.wanted) << pairing.name;
    }
}

TEST(PageLinks, LeadFromThePageToTheFile) {
    // A relative target is reached by leaving the page's folders below the common one: from www/
    // to data/h.csv takes one "../". A relative page can link an absolute target by its full path,
    // but an absolute page cannot link a relative target, as nothing in the paths says where that
    // starts.
    const LinkCase cases[] = {
        {"rankings.html", "rankings.json", "rankings.json"},
        {"www/rankings.html", "www/rankings.json", "rankings.json"},
        {"./www/rankings.html", "www/./data/history.csv", "data/history.csv"},
        {"www/game/rankings.html", "www/rankings.json", "../rankings.json"},
        {"www/rankings.html", "data/h.csv", "../data/h.csv"},
        {"/srv/www/rankings.html", "/srv/data/h.csv", "../data/h.csv"},
        {"www/rankings.html", "/srv/data/my turn #5?.csv", "/srv/data/my%20turn%20%235%3F.csv"},
        {"rankings.html", "caf\xC3\xA9 \"x\".json", "caf%C3%A9%20%22x%22.json"},
        {"www/rankings.html", "www/my data/turn #5/h.csv", "my%20data/turn%20%235/h.csv"},
        {"my www/game/rankings.html", "my www/x y.json", "../x%20y.json"},
        {"/srv/www/rankings.html", "rankings.json", nullptr},
        {"../www/rankings.html", "rankings.json", nullptr},
    };
    // Where ":" ends a folder part (Windows) a drive letter starts a path.
    const LinkCase withDrives[] = {
        {"C:\\www\\rankings.html", "C:\\www\\data\\h.csv", "data/h.csv"},
        {"C:\\www\\rankings.html", "C:\\srv\\rankings.json", "../srv/rankings.json"},
        {"C:\\www\\rankings.html", "D:\\www\\rankings.json", nullptr},
        {"rankings.html", "C:\\data\\h.csv", nullptr},
    };
    std::vector<LinkCase> all(std::begin(cases), std::end(cases));
    // The drive cases count only where the platform's path rules split at a colon; elsewhere "C:"
    // is an ordinary part of a name.
    if (endsFolderPart(':')) {
        all.insert(all.end(), std::begin(withDrives), std::end(withDrives));
    }
    for (const LinkCase& c : all) {
        Text page = textOf(c.page);
        Text target = textOf(c.target);
        EXPECT_EQ(canLink(page, target), c.link != nullptr) << c.page << " -> " << c.target;
        // writeLink is called only where a link is expected, since canLink has to be true first
        // and there is no text to compare with otherwise.
        if (c.link != nullptr) {
            EXPECT_EQ(written([&](TextFile& file) { writeLink(file, page, target); }), c.link) << c.page;
        }
    }
}

// The page links the history only where the players can fetch it: in the
// page's folder or under it.
TEST(PageLinks, TheHistoryOnlyInOrUnderThePagesFolder) {
    // The paths are judged after "." and ".." are worked out, not by their beginnings:
    // "www/data/../../history.csv" starts with the page's folder but ends up above it.
    const struct {
        const char* page;
        const char* history;
        bool under;
    } cases[] = {
        {"rankings.html", "history.csv", true},
        {"www/rankings.html", "www/history.csv", true},
        {"./www/rankings.html", "www/./data/history.csv", true},
        {"/srv/www/rankings.html", "/srv/www/data/history.csv", true},
        {"../www/rankings.html", "../www/history.csv", true},
        {"www/rankings.html", "history.csv", false},
        {"www/game/rankings.html", "www/history.csv", false},
        {"rankings.html", "../history.csv", false},
        {"www/rankings.html", "www/../history.csv", false},
        {"www/rankings.html", "www/data/../../history.csv", false},
        {"/srv/www/rankings.html", "/srv/history.csv", false},
        {"/srv/www/rankings.html", "history.csv", false},
        {"rankings.html", "/srv/www/history.csv", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(liesInOrUnder(textOf(c.page), textOf(c.history)), c.under) << c.page << " -> " << c.history;
    }
    // The history lies above the page's folder, so only the JSON file is listed.
    PublishedPaths outside{textOf("www/rankings.html"), textOf("www/rankings.json"), textOf("history.csv")};
    EXPECT_EQ(written([&](TextFile& file) { writeFileLinks(file, outside); }),
              "<ul class=\"files\">\n<li><a href=\"rankings.json\">The rankings as JSON</a></li>\n</ul>\n");
    // With no JSON path either, nothing is left to link, and the list's own tags must be missing
    // too.
    outside.document = Text{};
    EXPECT_EQ(written([&](TextFile& file) { writeFileLinks(file, outside); }), "");
}

// --site-url: an address a site can be served at, and its pages' addresses.
TEST(SiteAddress, IsAnAbsoluteHttpAddressWithoutQueryOrFragment) {
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"https://example.org/game/", true},
        {"http://example.org", true},
        {"HTTPS://Example.ORG/a%20b/", true},
        {"https://[2001:db8::1]:8080/site", true},
        {"https://u@example.org/~vess/turns", true},
        {"ftp://example.org/", false},
        {"https:/example.org/", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:8080/", false},
        {"example.org/game/", false},
        {"https://example.org/a b/", false},
        {"https://example.org/?turn=5", false},
        {"https://example.org/#news", false},
        {"https://example.org/%zz/", false},
        {"https://example.org/%4", false},
        {"https://example.org/<b>", false},
        {"https://example.org/\"x\"", false},
        {"https://exa\xC3\xA9mple.org/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSiteAddress(textOf(c.address)), c.valid) << c.address;
    }
    std::string longest = "https://example.org/" + std::string(maxSiteAddress - 20, 'a');
    EXPECT_TRUE(isSiteAddress(textOf(longest.c_str())));
    EXPECT_FALSE(isSiteAddress(textOf((longest + "a").c_str())));
    // The slash missing after "game" is added, and a number is followed by ".html". With -1, as
    // below, the name is used as it stands and an existing slash is not doubled.
    EXPECT_EQ(str(siteAddressOf(textOf("https://example.org/game"), "turn-", 53)),
              "https://example.org/game/turn-53.html");
    EXPECT_EQ(str(siteAddressOf(textOf("https://example.org/game/"), "feed.atom", -1)),
              "https://example.org/game/feed.atom");
}

TEST(PageTime, IsWrittenInUtc) {
    // The cases sit at the calendar's edges: 2000 has a 29 February, 2100 has none, and 9999 is
    // the last year of four digits. The visible text drops the seconds without rounding, so
    // 23:59:59 shows as 23:59.
    const std::pair<long long, const char*> cases[] = {
        {0, "<time datetime=\"1970-01-01T00:00:00Z\">1970-01-01 00:00 UTC</time>"},
        {951782400, "<time datetime=\"2000-02-29T00:00:00Z\">2000-02-29 00:00 UTC</time>"},
        {1798156799, "<time datetime=\"2026-12-24T23:59:59Z\">2026-12-24 23:59 UTC</time>"},
        {4107542400, "<time datetime=\"2100-03-01T00:00:00Z\">2100-03-01 00:00 UTC</time>"},
        {253402300799, "<time datetime=\"9999-12-31T23:59:59Z\">9999-12-31 23:59 UTC</time>"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(written([&](TextFile& file) { writeUtcTime(file, seconds); }), text) << seconds;
    }
}

// The value fakeEnvironment reports, kept outside it because the call receives only a variable's
// name. Null stands for an unset variable.
const char* fakeEpoch = nullptr;
const char* fakeEnvironment(const char* name) {
    return std::string(name) == "SOURCE_DATE_EPOCH" ? fakeEpoch : nullptr;
}
long long fakeClock() {
    // Differs from every number in the cases below, so a result taken from the clock cannot be
    // mistaken for one taken from the variable.
    return 1800000000;
}

TEST(PageTime, ComesFromSourceDateEpochWhenItIsANumberElseFromTheClock) {
    // Only digits up to 253402300799, the last second of the year 9999, are accepted. One second
    // more, a sign, a leading space, trailing letters or an empty value all fall back to the
    // clock.
    const std::pair<const char*, long long> cases[] = {
        {nullptr, 1800000000},
        {"1798156800", 1798156800},
        {"0", 0},
        {"", 1800000000},
        {"12ab", 1800000000},
        {"-5", 1800000000},
        {" 5", 1800000000},
        {"253402300800", 1800000000},
        {"99999999999999999999", 1800000000},
        {"253402300799", 253402300799},
    };
    // The whole table is copied and put back at the end, because the calls are global and later
    // tests would otherwise run with the fake ones. The checks in between are EXPECT, which do not
    // leave the test early.
    SystemCalls saved = systemCalls;
    systemCalls.environmentValue = fakeEnvironment;
    systemCalls.epochSeconds = fakeClock;
    for (const auto& [value, seconds] : cases) {
        fakeEpoch = value;
        EXPECT_EQ(timeOfGeneration(), seconds) << (value == nullptr ? "(unset)" : value);
    }
    systemCalls = saved;
}

} // namespace

namespace {

// Texts as the page and the JSON carry them: runs of plain bytes copied
// whole, so each case puts an escape, a control byte or a byte of the upper
// half at a run's edge, and the count ends some texts before their last
// bytes (octal escapes where a letter follows a byte).
struct ConvertedCase {
    const char* bytes;
    // How many bytes are converted, which may be fewer than the literal holds: the bytes after
    // them must not reach the output.
    int count;
    Escaping escaping;
    // True sends the bytes through writeEscapedUtf8, which keeps valid UTF-8; false through
    // writeConverted, which turns single bytes of the upper half into UTF-8.
    bool utf8;
    const char* expected;
};

// Control bytes and 0x7F become "?" in both forms. Without utf8, byte 0x80 is written as C3 87.
// With it, an invalid or cut character becomes EF BF BD, the replacement character: "ab" followed
// by C3 87 with a count of 3 loses its last byte and ends that way. JSON leaves "&" and "<" alone.
const ConvertedCase convertedCases[] = {
    {"", 0, Escaping::html, false, ""},
    {"plain", 5, Escaping::html, false, "plain"},
    {"&ab", 3, Escaping::html, false, "&amp;ab"},
    {"ab<", 3, Escaping::html, false, "ab&lt;"},
    {"a><\"'b", 6, Escaping::html, false, "a&gt;&lt;&quot;&#39;b"},
    {"ab&cd", 2, Escaping::html, false, "ab"},
    {"abcd", 2, Escaping::html, false, "ab"},
    {"ab\"c\\", 5, Escaping::json, false, "ab\\\"c\\\\"},
    {"a&<b", 4, Escaping::json, false, "a&<b"},
    {"\001ab\177", 4, Escaping::json, false, "?ab?"},
    {"\200a\351", 3, Escaping::html, false, "\303\207a\316\230"},
    {"\\", 1, Escaping::json, false, "\\\\"},
    {"", 0, Escaping::json, true, ""},
    {"a\303\207b&", 5, Escaping::html, true, "a\303\207b&amp;"},
    {"\xCE\x98\"", 3, Escaping::json, true, "\xCE\x98\\\""},
    {"ab\xC3", 3, Escaping::json, true, "ab\xEF\xBF\xBD"},
    {"\377a", 2, Escaping::html, true, "\357\277\275a"},
    {"a\037b\177", 4, Escaping::html, true, "a?b?"},
    {"ab\"cd", 2, Escaping::json, true, "ab"},
    {"abcd", 3, Escaping::json, true, "abc"},
    {"ab\xC3\x87", 3, Escaping::json, true, "ab\xEF\xBF\xBD"},
    {"'x'", 3, Escaping::html, true, "&#39;x&#39;"},
};

TEST(ConvertedText, IsEscapedAtEveryEdgeOfItsPlainRuns) {
    for (const ConvertedCase& c : convertedCases) {
        std::string text = written([&](TextFile& file) {
            if (c.utf8) {
                writeEscapedUtf8(file, c.bytes, c.count, c.escaping);
            } else {
                writeConverted(file, c.bytes, c.count, c.escaping);
            }
        });
        EXPECT_EQ(text, c.expected) << c.bytes << " utf8 " << c.utf8;
    }
}

// Names in the news: the run of plain bytes at the start copied at once, the
// rest converted and escaped, never more than the room and whole
// characters only.
struct MarkedCase {
    const char* bytes;
    int count;
    NewsMarkup markup;
    int capacity;
    const char* expected;
};

// An escape or a converted character goes in whole or not at all. "a<b" needs five bytes for
// "a&lt;", so room for 4 gives only "a" and room for 5 gives "a&lt;" without the b. In Markdown
// "*" gets a backslash and "@" is followed by a zero-width space.
const MarkedCase markedCases[] = {
    {"Ash", 3, NewsMarkup::html, 100, "Ash"},
    {"", 0, NewsMarkup::html, 100, ""},
    {"Ash&b", 5, NewsMarkup::html, 100, "Ash&amp;b"},
    {"&b", 2, NewsMarkup::html, 100, "&amp;b"},
    {"Ash Rim", 7, NewsMarkup::html, 4, "Ash "},
    {"Ash Rim", 7, NewsMarkup::html, 0, ""},
    {"ab\x80", 3, NewsMarkup::html, 3, "ab"},
    {"ab\x80", 3, NewsMarkup::html, 4, "ab\xC3\x87"},
    {"ab\001c", 4, NewsMarkup::html, 100, "ab?c"},
    {"abcd", 2, NewsMarkup::html, 100, "ab"},
    {"a<b", 3, NewsMarkup::html, 4, "a"},
    {"a<b", 3, NewsMarkup::html, 5, "a&lt;"},
    {"a*b@", 4, NewsMarkup::markdown, 100, "a\\*b@\xE2\x80\x8B"},
};

TEST(MarkedUpName, IsCutAndEscapedAfterItsPlainStart) {
    for (const MarkedCase& c : markedCases) {
        char marked[64];
        int length = markUpText(c.bytes, c.count, c.markup, marked, c.capacity);
        // The string is built from the returned length, so the test does not depend on a
        // terminating null.
        EXPECT_EQ(std::string(marked, static_cast<std::size_t>(length)), c.expected)
            << c.bytes << " " << c.capacity;
    }
    // The room of 1000 bytes is not what ends this name: plain text is also cut at maxText bytes,
    // so the last 40 are dropped.
    std::string longName(maxText + 40, 'a');
    std::vector<char> room(1000);
    EXPECT_EQ(
        markUpText(longName.data(), static_cast<int>(longName.size()), NewsMarkup::html, room.data(), 1000),
        maxText);
}

} // namespace
