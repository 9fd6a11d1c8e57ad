// The site's lists of its turns' and its empires' pages.
#include "publish/turns_page.hpp"

#include "publish/page_footer.hpp"
#include "publish/page_style.hpp"
#include "publish/published_text.hpp"
#include "publish/site_links.hpp"

namespace {

// A list's page up to its first item: its title as the heading, the site's
// navigation with the page itself (name) marked current.
void writeListStart(TextFile& file, const PageSource& source, const char* title, const char* name) {
    // The page start leaves the title element open, so the title has to follow at once.
    writePageStart(file);
    writeLiteral(file, title);
    writeLiteral(file, "</title>\n");
    // False because these lists have no charts to style.
    writePageStyle(file, source.config, false);
    writeSiteHeadLinks(file);
    writeLiteral(file, "</head>\n<body>\n<main>\n<h1>");
    // The title goes in twice without escaping, so it must be fixed text free of markup.
    writeLiteral(file, title);
    writeLiteral(file, "</h1>\n");
    writeSiteNav(file, *source.site, name, false);
    // Stays open for the caller's items until writeListEnd closes it together with main.
    writeLiteral(file, "<ul class=\"turns\">\n");
}

void writeListEnd(TextFile& file, long long madeAt) {
    writeLiteral(file, "</ul>\n</main>\n");
    writePageFooter(file, PublishedPaths{}, madeAt);
    writeLiteral(file, "</body>\n</html>\n");
}

} // namespace

void writeTurnsPage(TextFile& file, const PageSource& source, TurnTitle titleOf, long long madeAt) {
    // Both lists need source.site to be set, since the navigation is drawn from it.
    const SiteLinks& links = *source.site;
    writeListStart(file, source, "All turns", "turns.html");
    // The turns are kept in rising order, so walking backwards puts the newest first.
    for (int i = links.turnPageCount - 1; i >= 0; --i) {
        writeLiteral(file, "<li><a href=\"");
        writeTurnPageName(file, links.turnPages[i]);
        writeLiteral(file, "\">Turn ");
        writeNumber(file, links.turnPages[i]);
        writeLiteral(file, "</a>");
        const Text* title = titleOf(links.turnPages[i]);
        // A turn whose title is unknown or empty shows its number alone, without the colon.
        if (title != nullptr && title->length > 0) {
            writeLiteral(file, ": ");
            writeConvertedText(file, *title, Escaping::html);
        }
        writeLiteral(file, "</li>\n");
    }
    writeListEnd(file, madeAt);
}

void writeEmpiresPage(TextFile& file, const PageSource& source, const ListedEmpire* empires, int count,
                      long long madeAt) {
    writeListStart(file, source, "Empires", "empires.html");
    // Keeps the order of the array; the caller has to sort it by ID.
    for (int i = 0; i < count; ++i) {
        const ListedEmpire& empire = empires[i];
        writeLiteral(file, "<li><a href=\"");
        writeEmpirePageName(file, empire.id);
        writeLiteral(file, "\">");
        writeConvertedName(file, empire.name, Escaping::html);
        writeLiteral(file, "</a>, ID ");
        writeNumber(file, empire.id);
        // 0 stands for an empire that this turn ranks, which needs no remark.
        if (empire.lastRanked > 0) {
            writeLiteral(file, ", last ranked on turn ");
            writeNumber(file, empire.lastRanked);
        }
        writeLiteral(file, "</li>\n");
    }
    writeListEnd(file, madeAt);
}
