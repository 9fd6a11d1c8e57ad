// The style sheet of the web page in the operator's colours.
#include "publish/page_style.hpp"

#include "config/rank_config.hpp"
#include "publish/chart_style.hpp"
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

// The linear light of a channel, as the relative luminance of WCAG takes
// it: ((c + 0.055) / 1.055) ^ 2.4 for the four levels the PC colours use
// (worked out once, so the program needs no maths library).
double linearChannel(unsigned level) {
    switch (level) {
    case 0x00:
        return 0.0;
    case 0x55:
        return 0.0908417;
    case 0xAA:
        return 0.4019778;
    default:
        return 1.0;
    }
}

double luminance(unsigned rgb) {
    return 0.2126 * linearChannel((rgb >> 16) & 0xFF) + 0.7152 * linearChannel((rgb >> 8) & 0xFF) +
           0.0722 * linearChannel(rgb & 0xFF);
}

double contrast(unsigned a, unsigned b) {
    double la = luminance(a) + 0.05;
    double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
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
    writeLiteral(file, "tr.dead,tr.dead th,tr.dead td{color:");
    writeHexColor(file, firstReadable(dimmed, 3, background));
    writeLiteral(file, ";background:");
    writeHexColor(file, background);
    writeLiteral(file, "}\n");
}

// Rising places in green and falling ones in red, in the shade that reads
// on the row's background.
void writeMoveRules(TextFile& file, const char* row, ColorPair pair) {
    unsigned background = backgroundOf(pair.background);
    constexpr unsigned greens[] = {0x00AA00, 0x55FF55, 0x005500, 0xAAFFAA};
    constexpr unsigned reds[] = {0xAA0000, 0xFF5555, 0xFFAAAA, 0x550000};
    writeLiteral(file, row);
    writeLiteral(file, " .up{color:");
    writeHexColor(file, firstReadable(greens, 4, background));
    writeLiteral(file, "}\n");
    writeLiteral(file, row);
    writeLiteral(file, " .down{color:");
    writeHexColor(file, firstReadable(reds, 4, background));
    writeLiteral(file, "}\n");
}

// Below 48rem a table row no longer fits the width: each row wraps, the
// empire's name first, and each value carries its column's name.
constexpr char narrowLayout[] =
    "@media (max-width:48rem){\n"
    "main{padding:.5rem}\n"
    ".scroll table{font-size:.875rem}\n"
    ".scroll table,.scroll tbody,.scroll tfoot,.scroll caption{display:block}\n"
    ".scroll table{min-width:0}\n"
    ".scroll thead{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}\n"
    ".scroll tr{display:flex;flex-wrap:wrap;gap:0 .8rem;padding:.3rem .6rem}\n"
    ".scroll tbody tr+tr,.scroll tfoot tr{border-top:1px solid}\n"
    ".scroll th,.scroll td{display:block;padding:0;white-space:normal}\n"
    ".scroll tbody th,.scroll tfoot th{flex:1 1 60%;overflow-wrap:anywhere}\n"
    ".scroll td:empty{display:none}\n"
    ".ranks td:nth-child(1)::before{content:\"#\"}\n"
    ".ranks td:nth-child(4)::before,.ids td:nth-child(2)::before{content:\"ID \"}\n"
    ".ranks td:nth-child(5)::before,.ids td:nth-child(3)::before{content:\"Planets \"}\n"
    ".ranks td:nth-child(8)::before,.ids td:nth-child(6)::before{content:\"Production \"}\n"
    ".ranks td:nth-child(6)::before,.ranks td:nth-child(9)::before,.ids td:nth-child(4)::before,"
    ".ids td:nth-child(7)::before{content:\"last \"}\n"
    ".ranks td:nth-child(7)::after,.ranks td:nth-child(10)::after,.ids td:nth-child(5)::after,"
    ".ids td:nth-child(8)::after{content:\"%\"}\n"
    ".ids td:nth-child(10)::before{content:\"Planet rank \"}\n"
    ".ids td:nth-child(11)::before{content:\"Production rank \"}\n"
    "}\n";

} // namespace

unsigned pcForegroundRgb(std::uint8_t number) {
    return foregroundOf(number);
}

void writePageStyle(TextFile& file, const RankConfig& rankConfig, bool withCharts) {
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
                 "td.n,th.n{text-align:right}\n"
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
        writeChartStyle(file);
        writeRule(file, "h2,figcaption,.legend", rankConfig.headingColor);
    }
    writeRule(file, "tr.alive,tr.alive th,tr.alive td", rankConfig.aliveRowColor);
    writeDeadRule(file, rankConfig.deadRowColor);
    writeMoveRules(file, "tr.alive", rankConfig.aliveRowColor);
    writeMoveRules(file, "tr.dead", rankConfig.deadRowColor);
    writeRule(file, "footer", rankConfig.backdropColor);
    // The frame colour draws the box, the shadow colour its drop shadow.
    writeLiteral(file, "table{border:3px double ");
    writeHexColor(file, foregroundOf(rankConfig.frameColor.foreground));
    writeLiteral(file, ";box-shadow:.4rem .4rem 0 ");
    writeHexColor(file, foregroundOf(rankConfig.shadowColor.foreground));
    writeLiteral(file, "}\nthead,tbody{border-bottom:1px solid ");
    writeHexColor(file, foregroundOf(rankConfig.frameColor.foreground));
    writeLiteral(file, "}\n");
    writeLiteral(file, narrowLayout);
    writeLiteral(file, "</style>\n");
}

void writePageStart(TextFile& file) {
    writeLiteral(file,
                 "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                 "<meta name=\"generator\" content=\"");
    writeLiteral(file, programTitle);
    writeLiteral(file, "\">\n<title>");
}
