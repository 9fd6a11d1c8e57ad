// The style of the charts: the lines' colours and dashes, and the CSS-only
// highlight of the empire under the pointer.
#include "publish/chart_style.hpp"

#include "publish/chart_palette.hpp"
#include "publish/published_text.hpp"

namespace {

// A selector list of the classes of the lines drawn with one dash:
// before, the number, after.
void writeDashList(TextFile& file, LineDash dash, const char* before, const char* after) {
    // A flag rather than a test for empire 0, as the dashed list begins at 7: ".k7 path,.k8 path"
    // and so on. A leading comma would make the browser drop the whole rule.
    bool first = true;
    for (int empire = 0; empire < maxPlayers; ++empire) {
        if (lineDash(empire) == dash) {
            writeLiteral(file, first ? "" : ",");
            writeLiteral(file, before);
            writeNumber(file, empire);
            writeLiteral(file, after);
            first = false;
        }
    }
}

} // namespace

// Covers every index up to maxPlayers without reading charts, so it can be written whatever game
// is drawn. Where two rules are equally specific the later one wins, so their order matters.
void writeChartStyle(TextFile& file) {
    // The y and height of ".hit rect" repeat plotTop (30) and plotBottom less plotTop (500). The
    // hover columns are written with only x and width, so these numbers must follow those
    // constants.
    writeLiteral(file,
                 ".course{margin:2rem 0}\n"
                 ".chart{margin:1.5rem 0}\n"
                 ".chart svg{display:block;width:100%;max-width:60rem;height:auto;margin:0 auto}\n"
                 ".chart .plot{fill:#fff}\n"
                 ".chart .grid{stroke:#ccc}\n"
                 ".chart text{font-size:24px;fill:#222}\n"
                 "@media (max-width:40rem){.chart text{font-size:27px}}\n"
                 ".chart .value{text-anchor:end}\n"
                 ".chart .turn text{text-anchor:middle}\n"
                 ".chart .turn path{stroke:#222}\n"
                 ".e path{fill:none;stroke:var(--c);stroke-width:3}\n"
                 ".e circle{fill:var(--c)}\n"
                 ".e polyline{fill:none;stroke:var(--c);stroke-width:1.5}\n"
                 ".hit rect{y:30px;height:500px;fill:transparent}\n"
                 ".hit rect:hover{fill:#0000000f}\n"
                 ".chart .lt path,.chart .lt polyline{opacity:.35}\n"
                 ".chart .lt:hover path,.chart:has(.legend li:hover) .lt path{opacity:1}\n"
                 ".chart .e text{fill:var(--c);font-weight:bold}\n"
                 ".chart svg:has(.e:hover) .e,.chart:has(.legend li:hover) .e{opacity:.15}\n"
                 ".chart svg:has(.e:hover) .e:hover{opacity:1}\n"
                 ".e:hover path{stroke-width:6}\n"
                 ".legend{display:grid;grid-template-columns:repeat(auto-fill,minmax(15rem,1fr));gap:.2rem "
                 "1rem;list-style:none;margin:0;padding:.5rem}\n"
                 ".swatch{display:inline-block;width:2em;border-top:4px solid "
                 "var(--c);margin-right:.4em;vertical-align:middle}\n");
    // Sets a custom property, not a colour, since it is inherited: one class on a line's group
    // colours its path, end dot, leader and label, and the same class on a legend entry colours
    // its swatch.
    for (int empire = 0; empire < maxPlayers; ++empire) {
        writeLiteral(file, ".k");
        writeNumber(file, empire);
        writeLiteral(file, "{--c:");
        writeHexColor(file, lineColor(empire));
        writeLiteral(file, "}\n");
    }
    // Solid lines need no rule. The selector names path alone, so the leader, a polyline, stays
    // solid.
    writeDashList(file, LineDash::dashed, ".k", " path");
    writeLiteral(file, "{stroke-dasharray:14 7}\n");
    writeDashList(file, LineDash::dotted, ".k", " path");
    writeLiteral(file, "{stroke-dasharray:2 6;stroke-linecap:round}\n");
    // A swatch is a border, not a stroke, so it needs its own dash rules. Their three classes
    // outrank the single one of ".swatch", whose shorthand sets a solid border.
    writeDashList(file, LineDash::dashed, ".legend .k", " .swatch");
    writeLiteral(file, "{border-top-style:dashed}\n");
    writeDashList(file, LineDash::dotted, ".legend .k", " .swatch");
    writeLiteral(file, "{border-top-style:dotted}\n");
    // The empire under the pointer in the legend, brought forward in its chart.
    for (int empire = 0; empire < maxPlayers; ++empire) {
        // CSS can't match one element's class against another's, so each empire gets its own
        // selector pairing legend entry and line, such as ".chart:has(.legend .k3:hover) .e.k3".
        // It is more specific than the rule that fades all lines while a legend entry is hovered,
        // so this one line returns to full strength.
        writeLiteral(file, empire == 0 ? ".chart:has(.legend .k" : ",.chart:has(.legend .k");
        writeNumber(file, empire);
        writeLiteral(file, ":hover) .e.k");
        writeNumber(file, empire);
    }
    writeLiteral(file, "{opacity:1}\n");
}
