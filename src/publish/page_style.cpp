// The style sheet of the web page in the operator's colours.
#include "publish/page_style.hpp"

#include "config/rank_config.hpp"
#include "publish/published_text.hpp"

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

} // namespace

void writePageStyle(TextFile& file, bool charts) {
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
                 ".sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 "
                 "0);white-space:nowrap}\n");
    writeRule(file, "body", rankConfig.backdropColor);
    writeRule(file, "h1,.presenter,caption,thead th,tfoot th,tfoot td", rankConfig.headingColor);
    if (charts) {
        // The charts of the game's course, only on a page that has them.
        writeLiteral(
            file,
            ".course{margin:2rem 0}\n"
            ".chart{margin:1.5rem 0}\n"
            ".chart svg{display:block;width:100%;height:auto}\n"
            ".chart .plot{fill:#fff}\n"
            ".chart .grid{stroke:#ccc}\n"
            ".chart text{font-size:24px;fill:#222}\n"
            ".chart .value{text-anchor:end}\n"
            ".chart .turn text{text-anchor:middle}\n"
            ".chart .turn line{stroke:#222}\n"
            ".chart .end{font-weight:bold}\n"
            ".legend{display:grid;grid-template-columns:repeat(auto-fill,minmax(15rem,1fr));gap:.2rem "
            "1rem;list-style-position:inside;margin:0;padding:.5rem}\n"
            ".swatch{display:inline-block;width:1em;height:1em;margin-right:.4em;vertical-align:middle}\n");
        writeRule(file, "h2,figcaption,.legend", rankConfig.headingColor);
    }
    writeRule(file, "tr.alive th,tr.alive td", rankConfig.aliveRowColor);
    writeRule(file, "tr.dead th,tr.dead td", rankConfig.deadRowColor);
    // The frame colour draws the box, the shadow colour its drop shadow.
    writeLiteral(file, "table{border:3px double ");
    writeHexColor(file, foregroundOf(rankConfig.frameColor.foreground));
    writeLiteral(file, ";box-shadow:.4rem .4rem 0 ");
    writeHexColor(file, foregroundOf(rankConfig.shadowColor.foreground));
    writeLiteral(file, "}\nthead,tbody{border-bottom:1px solid ");
    writeHexColor(file, foregroundOf(rankConfig.frameColor.foreground));
    writeLiteral(file, "}\n</style>\n");
}
