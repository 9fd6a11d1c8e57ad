// The style of the charts: the lines' colours and dashes, and the CSS-only
// highlight of the empire under the pointer.
#include "chart/chart_style.hpp"

#include "chart/chart_palette.hpp"
#include "chart/chart_plot.hpp"
#include "publish/published_text.hpp"

namespace {

// A selector list of the classes of the lines drawn with one dash:
// before, the number, after.
void writeDashList(TextFile& file, LineDash dash, const char* before, const char* after) {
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

// The charts' rules that stay the same whatever the colours.
constexpr char chartRules[] =
    ".course{margin:2rem 0}\n"
    ".chart{margin:1.5rem 0}\n"
    ".chart figcaption{font-weight:bold;padding:.4rem .6rem}\n"
    ".chart svg{display:block;width:100%;max-width:48rem;height:auto;margin:.5rem auto}\n"
    // The plot lies on the page's own background, in its text colour.
    ".chart .grid{stroke:currentColor;stroke-opacity:.3}\n"
    ".chart text{font-size:24px;fill:currentColor}\n"
    "@media (max-width:40rem){.chart text{font-size:27px}}\n"
    ".chart .value{text-anchor:end}\n"
    ".chart .turn text,.chart .tx{text-anchor:middle}\n"
    ".chart .ax{font-weight:bold}\n"
    ".chart .turn path{stroke:currentColor}\n"
    ".e path{fill:none;stroke:var(--c);stroke-width:3.5}\n"
    ".e circle{fill:var(--c)}\n"
    ".e polyline{fill:none;stroke:var(--c);stroke-width:1.5}\n"
    ".hit rect:hover{fill:currentColor;fill-opacity:.12}\n"
    // Beyond the first five of a crowded rank chart, and an
    // empire page's rivals, thinner; the empire itself bold.
    ".chart .lt path{stroke-width:2}\n"
    ".chart .ft path{stroke-width:1.5}\n"
    ".chart .ft text{font-weight:normal}\n"
    ".chart .me path{stroke-width:7}\n"
    ".chart .e text{fill:var(--c);font-weight:bold}\n"
    ".chart svg:has(.e:hover) .e,.chart:has(.legend li:hover) .e{opacity:.15}\n"
    ".chart svg:has(.e:hover) .e:hover{opacity:1}\n"
    ".e:hover path{stroke-width:6}\n"
    ".legend summary{cursor:pointer;padding:.3rem .6rem}\n"
    ".legend ol{display:grid;grid-template-columns:repeat(auto-fill,minmax(15rem,1fr));gap:.2rem "
    "1rem;list-style:none;margin:0;padding:.5rem}\n"
    ".legend .me{font-weight:bold}\n"
    // The legend stands open beside a wide chart; on a phone it
    // folds under the chart.
    "@supports selector(::details-content){@media not (max-width:48rem){"
    ".legend>summary{display:none}.legend::details-content{content-visibility:visible}}}\n"
    // Each entry's swatch of its line.
    ".legend li::before{content:\"\";display:inline-block;width:2em;border-top:4px solid "
    "var(--c);margin-right:.4em;vertical-align:middle}\n";

// Each line's colour, readable on the plot's ground, and its dash.
void writeLineStyles(TextFile& file, unsigned ground) {
    for (int empire = 0; empire < maxPlayers; ++empire) {
        writeLiteral(file, ".k");
        writeNumber(file, empire);
        writeLiteral(file, "{--c:");
        writeHexColor(file, lineColor(empire, ground));
        writeLiteral(file, "}\n");
    }
    writeDashList(file, LineDash::dashed, ".k", " path");
    writeLiteral(file, "{stroke-dasharray:14 7}\n");
    writeDashList(file, LineDash::dotted, ".k", " path");
    writeLiteral(file, "{stroke-dasharray:2 6;stroke-linecap:round}\n");
    writeDashList(file, LineDash::dashed, ".legend .k", "::before");
    writeLiteral(file, "{border-top-style:dashed}\n");
    writeDashList(file, LineDash::dotted, ".legend .k", "::before");
    writeLiteral(file, "{border-top-style:dotted}\n");
}

} // namespace

void writeChartStyle(TextFile& file, unsigned ground) {
    writeLiteral(file, chartRules);
    // Each turn's hover target spans the plot's height.
    writeLiteral(file, ".hit rect{y:");
    writeNumber(file, plotTop);
    writeLiteral(file, "px;height:");
    writeNumber(file, plotBottom - plotTop);
    writeLiteral(file, "px;fill:transparent}\n");
    writeLineStyles(file, ground);
    // The empire under the pointer in the legend, brought forward in its chart.
    for (int empire = 0; empire < maxPlayers; ++empire) {
        writeLiteral(file, empire == 0 ? ".chart:has(.legend .k" : ",.chart:has(.legend .k");
        writeNumber(file, empire);
        writeLiteral(file, ":hover) .e.k");
        writeNumber(file, empire);
    }
    writeLiteral(file, "{opacity:1}\n");
}
