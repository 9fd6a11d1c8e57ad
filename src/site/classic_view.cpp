// The ANSI report as a terminal draws it.
#include "site/classic_view.hpp"

#include "page/page_footer.hpp"
#include "page/page_style.hpp"
#include "page/site_links.hpp"
#include "publish/published_text.hpp"
#include "support/code_page.hpp"

namespace {

// Each entry is 0xRRGGBB, indexed in the PC's order with the bright colours 8 above their dark
// ones: 4 is red, 0xAA0000, and 12 its bright form, 0xFF5555.
constexpr unsigned cgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The ANSI colour digits in the PC's colour order.
constexpr int pcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Both colours are palette indexes from 0 to 7. Bold is kept apart from the foreground, so "1;31"
// and "31;1" give the same cell.
struct Cell {
    int foreground;
    int background;
    bool bold;
};

// Applies one select-graphic-rendition parameter.
void apply(Cell& cell, int parameter) {
    // A parameter that matches no branch here leaves the cell as it was.
    if (parameter == 0) {
        cell = {7, 0, false};
    } else if (parameter == 1) {
        cell.bold = true;
    } else if (parameter == 22) {
        cell.bold = false;
    } else if (parameter >= 30 && parameter <= 37) {
        // For example, 31 takes pcColor[1], which is 4, the palette's red.
        cell.foreground = pcColor[parameter - 30];
    } else if (parameter >= 40 && parameter <= 47) {
        cell.background = pcColor[parameter - 40];
    } else if (parameter == 39) {
        cell.foreground = 7;
    } else if (parameter == 49) {
        cell.background = 0;
    }
}

// Reads the sequence that starts at ESC; returns where it ends. A
// sequence other than SGR is passed over.
int readSequence(const char* ansi, int length, int at, Cell& cell) {
    int i = at + 1;
    // Only the ESC is passed over here; the character after it is then drawn as text. An ESC at
    // the very end returns length, which ends the caller's loop.
    if (i >= length || ansi[i] != '[') {
        return i;
    }
    ++i;
    int parameter = 0;
    int start = i;
    while (i < length && ((ansi[i] >= '0' && ansi[i] <= '9') || ansi[i] == ';')) {
        ++i;
    }
    // A sequence cut off by the end of the report changes no colour.
    if (i >= length) {
        return i;
    }
    if (ansi[i] == 'm') {
        // The loop takes in the closing 'm' so that the last parameter is applied too: "1;31m"
        // applies 1 at the ';' and 31 at the 'm'. With no digits at all, the 'm' applies 0, the
        // reset.
        for (int j = start; j <= i; ++j) {
            if (ansi[j] >= '0' && ansi[j] <= '9') {
                parameter = parameter * 10 + (ansi[j] - '0');
                // The cap keeps a long row of digits from overflowing the int, and 1000 is a value
                // that apply ignores.
                parameter = parameter > 1000 ? 1000 : parameter;
            } else {
                apply(cell, parameter);
                parameter = 0;
            }
        }
    }
    return i + 1;
}

// Bold is shown as the bright colour, not as a heavier face: red 4 becomes 12. The result stays
// within the palette's 0 to 15.
int shownForeground(const Cell& cell) {
    return cell.foreground + (cell.bold ? 8 : 0);
}

// The class names must match those writeStyle defines: bold red on black gives the classes f12 and
// b0.
void writeRunStart(TextFile& file, const Cell& cell) {
    writeLiteral(file, "<span class=\"f");
    writeNumber(file, shownForeground(cell));
    writeLiteral(file, " b");
    writeNumber(file, cell.background);
    writeLiteral(file, "\">");
}

// Two cells are kept: cell is what the sequences have set so far, and shown is what the open span
// was started with. A span starts only when a character is to be drawn, so colour changes with no
// text between them leave no empty elements.
void writeScreen(TextFile& file, const char* ansi, int length) {
    Cell cell = {7, 0, false};
    bool open = false;
    Cell shown = cell;
    // The loop has no step of its own, since readSequence returns the position to go on from, at
    // least one past the ESC.
    for (int i = 0; i < length;) {
        unsigned char c = static_cast<unsigned char>(ansi[i]);
        if (c == 0x1B) {
            i = readSequence(ansi, length, i, cell);
            continue;
        }
        ++i;
        if (c == '\r') {
            continue;
        }
        // The span is closed before the line break because the style makes each span an inline
        // block one row high. The cell is kept, so the next row's first character opens a new span
        // in the same colours.
        if (c == '\n') {
            writeLiteral(file, open ? "</span>\n" : "\n");
            open = false;
            continue;
        }
        bool same =
            open && shownForeground(shown) == shownForeground(cell) && shown.background == cell.background;
        if (!same) {
            if (open) {
                writeLiteral(file, "</span>");
            }
            writeRunStart(file, cell);
            shown = cell;
            open = true;
        }
        char utf8[3];
        // Characters with a meaning in HTML are replaced first; a null form means that the
        // character needs no escape.
        const char* form = escaped(c, Escaping::html);
        if (form != nullptr) {
            writeLiteral(file, form);
        } else if (c < 32 || c == 127) {
            // Any other control character, a tab included, takes one column as a question mark.
            writeLiteral(file, "?");
        } else {
            writeBytes(file, utf8, cp437ToUtf8(c, utf8));
        }
    }
    // A report that doesn't end in a line feed still has its last span open.
    if (open) {
        writeLiteral(file, "</span>");
    }
}

// The screen, centred in the site's page; a window narrower than its 80
// columns scrolls it sideways inside its frame, and says so.
void writeStyle(TextFile& file) {
    writeLiteral(file,
                 "<style>\n.screen{overflow-x:auto;width:max-content;max-width:100%;margin:1rem "
                 "auto;background:#000}\n"
                 "pre{margin:0;width:80ch;font:16px/1 'DejaVu Sans Mono','Liberation Mono',monospace;"
                 "background:#000}\npre span{display:inline-block;height:1em;vertical-align:top}\n"
                 ".hint{display:none}\n@media (max-width:52rem){.hint{display:block;font-weight:bold}}\n");
    // One pass gives both classes of an index, so f4 and b4 share the palette's entry 4.
    for (int i = 0; i < 16; ++i) {
        writeLiteral(file, ".f");
        writeNumber(file, i);
        writeLiteral(file, "{color:");
        writeHexColor(file, cgaPalette[i]);
        writeLiteral(file, "}.b");
        writeNumber(file, i);
        writeLiteral(file, "{background:");
        writeHexColor(file, cgaPalette[i]);
        writeLiteral(file, "}\n");
    }
    writeLiteral(file, "</style>\n");
}

} // namespace

void writeClassicView(TextFile& file, const PageSource& source, const char* ansi, int length,
                      long long madeAt) {
    writePageStart(file);
    writeLiteral(file, "The classic view: ");
    // The title falls back to the presenter's name when the roster has no listing title.
    writeConvertedText(file,
                       source.roster.listingTitle.length > 0 ? source.roster.listingTitle
                                                             : source.config.presenterName,
                       Escaping::html);
    writeLiteral(file, "</title>\n");
    writePageStyle(file, source.config, false);
    writeSiteHeadLinks(file);
    writeCanonicalLinks(file, *source.site, "classic.html", -1);
    writeStyle(file);
    writeLiteral(file, "</head>\n<body>\n<main>\n<h1>The classic view</h1>\n");
    writeSiteNav(file, *source.site, "classic.html", false);
    writeLiteral(
        file,
        "<p>The rankings as a terminal of 80 columns shows the ANSI report. Download the "
        "<a href=\"report.ans\">ANSI report</a> or the <a href=\"report.txt\">plain report</a>.</p>\n"
        "<p class=\"hint\">\xE2\x86\x94 The screen is 80 columns wide: scroll it sideways, or read the "
        "<a href=\"report.txt\">plain report</a>.</p>\n"
        "<div class=\"screen\" tabindex=\"0\" role=\"region\" aria-label=\"The ANSI report\"><pre>");
    writeScreen(file, ansi, length);
    writeLiteral(file, "</pre></div>\n</main>\n");
    writePageFooter(file, siteFiles(*source.site), madeAt);
    writeLiteral(file, "</body>\n</html>\n");
}
