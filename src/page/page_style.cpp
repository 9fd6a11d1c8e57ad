// The style sheet of the web page in the operator's colours.
#include "page/page_style.hpp"

#include "chart/chart_palette.hpp"
#include "chart/chart_style.hpp"
#include "config/rank_config.hpp"
#include "publish/published_text.hpp"
#include "support/version.hpp"

namespace {

// The 16 colours of the PC's text mode, as a VGA shows them.
constexpr unsigned pcColors[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The colours a pair stands for; numbers without an entry fall back to
// light grey on black, as a terminal without the sequence shows them.
unsigned foregroundOf(std::uint8_t number) {
    return number < 16 ? pcColors[number] : pcColors[7];
}

unsigned backgroundOf(std::uint8_t number) {
    return number < 8 ? pcColors[number] : (number == 8 ? pcColors[7] : pcColors[0]);
}

double contrast(unsigned a, unsigned b) {
    return contrastRatio(a, b);
}

// Text stays readable: a pair below the usual 4.5 to 1 takes black or
// white text, whichever stands out more from its background.
unsigned readableOn(unsigned text, unsigned background) {
    if (contrast(text, background) >= 4.5) {
        return text;
    }
    return contrast(0x000000, background) > contrast(0xFFFFFF, background) ? 0x000000 : 0xFFFFFF;
}

// The first of the candidates that reads at 4.5 to 1 on the background,
// else black or white.
unsigned firstReadable(const unsigned* candidates, int count, unsigned background) {
    for (int i = 0; i < count; ++i) {
        if (contrast(candidates[i], background) >= 4.5) {
            return candidates[i];
        }
    }
    return readableOn(candidates[0], background);
}

// "selector{color:#...;background:#...}" for one pair.
void writeRule(TextFile& file, const char* selector, ColorPair pair) {
    unsigned background = backgroundOf(pair.background);
    writeLiteral(file, selector);
    writeLiteral(file, "{color:");
    writeHexColor(file, readableOn(foregroundOf(pair.foreground), background));
    writeLiteral(file, ";background:");
    writeHexColor(file, background);
    writeLiteral(file, "}\n");
}

// Dead rows: the text's own dim colour, or a grey, that still reads on the
// row's background; never brighter than the text would be.
void writeDeadRule(TextFile& file, ColorPair pair) {
    unsigned background = backgroundOf(pair.background);
    const unsigned dimmed[] = {foregroundOf(static_cast<std::uint8_t>(pair.foreground & 7)), 0xAAAAAA,
                               0x555555};
    writeLiteral(file, "tr.dead,tr.dead th,tr.dead td,.card.dead{color:");
    writeHexColor(file, firstReadable(dimmed, 3, background));
    writeLiteral(file, ";background:");
    writeHexColor(file, background);
    writeLiteral(file, "}\n");
}

// Rising places in green and falling ones in red, in the shade that reads
// on the row's background (of a table's rows, or of an empire's card, of
// that class).
void writeMoveRules(TextFile& file, const char* row, ColorPair pair) {
    unsigned background = backgroundOf(pair.background);
    constexpr unsigned greens[] = {0x00AA00, 0x55FF55, 0x005500, 0xAAFFAA};
    constexpr unsigned reds[] = {0xAA0000, 0xFF5555, 0xFFAAAA, 0x550000};
    const char* parts[2][2] = {{" .up,.card.", " .up{color:"}, {" .down,.card.", " .down{color:"}};
    for (int part = 0; part < 2; ++part) {
        writeLiteral(file, "tr.");
        writeLiteral(file, row);
        writeLiteral(file, parts[part][0]);
        writeLiteral(file, row);
        writeLiteral(file, parts[part][1]);
        writeHexColor(file, firstReadable(part == 0 ? greens : reds, 4, background));
        writeLiteral(file, "}\n");
    }
}

// Below 48rem a table row no longer fits the width: the table by ID stays
// whole and scrolls sideways in its box, the names kept in view; the
// rankings show their place, move, empire, own column and form, and unfold
// the rest on request.
constexpr char narrowLayout[] =
    "@media (max-width:48rem){\n"
    "main{padding:.5rem}\n"
    ".scroll{margin:.75rem 0}\n"
    ".scroll table{font-size:.75rem;line-height:1.3}\n"
    "th,td{padding:.125rem .25rem}\n"
    ".ranks tbody th{white-space:normal;overflow-wrap:anywhere}\n"
    ".ids th:first-child{position:sticky;left:0;z-index:1}\n"
    // A link a finger can hit: 24 pixels tall.
    ".ids tbody th{padding-block:0}\n.ids tbody th a{display:inline-block;padding:4.2px 0}\n"
    ".ids caption::after{content:\" \\2192  scroll sideways\"}\n"
    ".pl :is(th,td):is(:nth-child(4),:nth-child(n+6):nth-child(-n+11)),"
    ".pr :is(th,td):is(:nth-child(n+4):nth-child(-n+7),:nth-child(n+9):nth-child(-n+11)){display:none}\n"
    ".cols{display:block;margin:.75rem 0 -.5rem}\n"
    ".cols[open]+.scroll :is(th,td){display:table-cell}\n"
    ".course{margin:1rem 0}\n.chart{margin:.75rem 0}\n.chart figcaption{padding:.25rem .5rem}\n"
    ".legend summary{padding:.15rem .5rem}\n"
    ".news{font-size:.8125rem;line-height:1.35}\n.news "
    "ul{padding-left:1.25rem}\nnav.site{font-size:.875rem}\n"
    "}\n";

void writeStyle(TextFile& file, const RankConfig& rankConfig, bool withCharts);

// The style sheet as written last, with and without the charts' rules: the
// site writes the same one into each of its pages.
struct KeptStyle {
    bool kept;
    ColorPair pairs[6];
    TextFile text;
};
KeptStyle keptStyles[2];

void stylePairs(const RankConfig& rankConfig, ColorPair (&pairs)[6]) {
    pairs[0] = rankConfig.backdropColor;
    pairs[1] = rankConfig.headingColor;
    pairs[2] = rankConfig.frameColor;
    pairs[3] = rankConfig.aliveRowColor;
    pairs[4] = rankConfig.deadRowColor;
    pairs[5] = rankConfig.shadowColor;
}

bool samePairs(const ColorPair (&a)[6], const ColorPair (&b)[6]) {
    for (int i = 0; i < 6; ++i) {
        if (a[i].foreground != b[i].foreground || a[i].background != b[i].background) {
            return false;
        }
    }
    return true;
}

} // namespace

unsigned pcForegroundRgb(std::uint8_t number) {
    return foregroundOf(number);
}

void writePageStyle(TextFile& file, const RankConfig& rankConfig, bool withCharts) {
    KeptStyle& kept = keptStyles[withCharts ? 1 : 0];
    ColorPair pairs[6];
    stylePairs(rankConfig, pairs);
    if (!kept.kept || !samePairs(kept.pairs, pairs)) {
        openBufferOnly(kept.text);
        writeStyle(kept.text, rankConfig, withCharts);
        kept.kept = kept.text.failure == 0;
        stylePairs(rankConfig, kept.pairs);
    }
    if (!kept.kept) {
        writeStyle(file, rankConfig, withCharts);
        return;
    }
    writeBytes(file, reinterpret_cast<const char*>(kept.text.buffer), kept.text.filled);
}

namespace {

// The style sheet itself, from the six pairs.
void writeStyle(TextFile& file, const RankConfig& rankConfig, bool withCharts) {
    writeLiteral(file,
                 "<style>\n"
                 "*{box-sizing:border-box}\n"
                 "body{margin:0;font-family:\"DejaVu Sans Mono\",Consolas,monospace;line-height:1.4}\n"
                 "main{max-width:76rem;margin:0 auto;padding:1rem}\n"
                 "h1{font-size:1.4rem;margin:0 0 .25rem}\n"
                 ".scroll{overflow-x:auto;margin:1.5rem 0;position:relative}\n"
                 "table{border-collapse:collapse;min-width:100%}\n"
                 "caption{text-align:left;font-weight:bold;padding:.4rem .6rem}\n"
                 "th,td{padding:.25rem .6rem;white-space:nowrap}\n"
                 "thead th,tbody th{text-align:left}\n"
                 "td,th.n{text-align:right}\n"
                 ".ids td:nth-child(9),.ranks td:nth-child(11){text-align:left}\n"
                 // The moves' marks, which a screen reader passes over for the words.
                 ".up::before{content:\"\\25B2\";content:\"\\25B2\"/\"\"}\n"
                 ".down::before{content:\"\\25BC\";content:\"\\25BC\"/\"\"}\n"
                 ".nc::before{content:\"\\2013\";content:\"\\2013\"/\"\"}\n"
                 ".cols{display:none}\n.cols summary{cursor:pointer;padding:.3rem 0}\n"
                 // The form: a sparkline in the row's text colour.
                 "td svg{width:40px;height:16px;vertical-align:middle}\n"
                 "td svg path{fill:none;stroke:currentColor;stroke-width:1.5;stroke-linecap:round;"
                 "stroke-linejoin:round}\n"
                 "tfoot th,tfoot td{font-weight:bold}\n"
                 "a{color:inherit}\n"
                 "footer{max-width:76rem;margin:0 auto;padding:0 1rem 1rem}\n"
                 // The dagger is decoration: the Status column says "Dead" in words.
                 "tr.dead th::after{content:\" \\2020\";content:\" \\2020\"/\"\"}\n"
                 ".sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 "
                 "0);white-space:nowrap}\n");
    writeRule(file, "body", rankConfig.backdropColor);
    writeRule(file, "h1,.presenter,caption,thead th,tfoot tr,tfoot th,tfoot td", rankConfig.headingColor);
    if (withCharts) {
        // The charts of the game's course, only on a page that has them.
        writeChartStyle(file, backgroundOf(rankConfig.backdropColor.background));
        writeRule(file, "h2,.chart figcaption", rankConfig.headingColor);
    }
    writeRule(file, "tr.alive,tr.alive th,tr.alive td,.card.alive", rankConfig.aliveRowColor);
    writeDeadRule(file, rankConfig.deadRowColor);
    writeMoveRules(file, "alive", rankConfig.aliveRowColor);
    writeMoveRules(file, "dead", rankConfig.deadRowColor);
    writeRule(file, "footer", rankConfig.backdropColor);
    // The frame colour draws the box, the shadow colour its drop shadow.
    writeLiteral(file, "table,.card{border:3px double ");
    writeHexColor(file, foregroundOf(rankConfig.frameColor.foreground));
    writeLiteral(file, ";box-shadow:.4rem .4rem 0 ");
    writeHexColor(file, foregroundOf(rankConfig.shadowColor.foreground));
    writeLiteral(file, "}\nthead,tbody{border-bottom:1px solid ");
    writeHexColor(file, foregroundOf(rankConfig.frameColor.foreground));
    writeLiteral(file, "}\n");
    writeLiteral(file, narrowLayout);
    writeLiteral(file, "</style>\n");
}

} // namespace

void writePageStart(TextFile& file) {
    writeLiteral(file,
                 "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                 "<meta name=\"generator\" content=\"");
    writeLiteral(file, programTitle);
    writeLiteral(file, "\">\n<title>");
}

void writeLeftRowStyle(TextFile& file, const RankConfig& rankConfig) {
    unsigned background = backgroundOf(rankConfig.aliveRowColor.background);
    constexpr unsigned greys[] = {0xAAAAAA, 0x555555};
    writeLiteral(file, "<style>\ntr.left,tr.left th,tr.left td{color:");
    writeHexColor(file, firstReadable(greys, 2, background));
    writeLiteral(file, ";background:");
    writeHexColor(file, background);
    writeLiteral(file, ";font-style:italic}\n</style>\n");
}
