// The news of a turn, from its ranking.
#include "page/turn_news.hpp"

#include "page/news_markup.hpp"
#include "page/turn_summary.hpp"
#include "support/code_page.hpp"

#include <cstring>

namespace {

// Room is kept for the list's end.
constexpr int endRoom = 8;

// The gather functions set news.markup before they add anything, as each piece of markup is looked
// up through it.
const MarkupPieces& markupOf(const TurnNews& news) {
    return markupPieces(news.markup);
}

void add(TurnNews& news, const char* bytes, int count) {
    // full is sticky: after one piece that does not fit, later ones are refused even if they are
    // short enough. The text therefore breaks off at one point rather than going on with a gap in
    // it. An empty piece changes nothing.
    if (count <= 0 || news.full || news.length + count > newsCapacity - endRoom) {
        news.full = news.full || count > 0;
        return;
    }
    // No terminating zero is written; news.length alone says where the text ends.
    std::memcpy(news.html + news.length, bytes, static_cast<std::size_t>(count));
    news.length += count;
}

void add(TurnNews& news, const char* literal) {
    add(news, literal, static_cast<int>(std::strlen(literal)));
}

void addNumber(TurnNews& news, std::int64_t value) {
    char digits[decimalCapacity];
    // The digits stand at the end of the buffer and start is the first of them, so 31 takes its
    // last two characters.
    int start = formatDecimal(value, digits);
    add(news, digits + start, decimalCapacity - start);
}

void addSigned(TurnNews& news, std::int64_t value) {
    if (value > 0) {
        add(news, "+");
    } else if (value < 0) {
        add(news, "\xE2\x88\x92"); // a minus sign
        // The sign is already written, so the number goes on without one: -5 becomes the minus
        // sign and "5". Zero gets no sign at all.
        value = -value;
    }
    addNumber(news, value);
}

void addOrdinal(TurnNews& news, int place) {
    addNumber(news, place);
    // The last two digits are looked at first, because 11, 12 and 13 take "th" in every hundred:
    // 111 gives "111th", while 21 gives "21st".
    int tens = place % 100;
    add(news, tens >= 11 && tens <= 13 ? "th"
              : place % 10 == 1        ? "st"
              : place % 10 == 2        ? "nd"
              : place % 10 == 3        ? "rd"
                                       : "th");
}

void openItem(TurnNews& news) {
    add(news, markupOf(news).itemOpen);
}

// closeList looks for this piece to find where the last whole item ends, so each item has to
// finish with it.
void closeItem(TurnNews& news) {
    add(news, markupOf(news).itemClose);
}

// The longest marked-up text: a character is at most three bytes of UTF-8,
// an ASCII one's markup form at most six ("&quot;").
constexpr int markedCapacity = 6 * maxText;

// The name in bold, escaped as the markup asks, without its trailing blanks.
void addName(TurnNews& news, const PlayerRecord& empire) {
    char marked[markedCapacity];
    int length = markUpText(empire.name.bytes, lengthWithoutTrailingBlanks(empire.name), news.markup, marked,
                            markedCapacity);
    // The name and its bold marks are three separate pieces, so a full text can end between them;
    // closeList then drops the unfinished item.
    add(news, markupOf(news).boldOpen);
    add(news, marked, length);
    add(news, markupOf(news).boldClose);
}

// The names of the slots, in ID order, joined by commas and "and".
void addNames(TurnNews& news, const Standings& standings, const bool* chosen) {
    // chosen is indexed by slot, while the names come in the order of byId. They are counted
    // first, so that the last one is known when its separator is written.
    int total = 0;
    for (int i = 0; i < standings.count; ++i) {
        total += chosen[standings.byId[i]] ? 1 : 0;
    }
    int named = 0;
    for (int i = 0; i < standings.count; ++i) {
        int slot = standings.byId[i];
        if (!chosen[slot]) {
            continue;
        }
        // The first name is tested before the last, so a single name gets no separator. Two give
        // "A and B", three give "A, B and C".
        add(news, named == 0 ? "" : named == total - 1 ? " and " : ", ");
        addName(news, standings.empires[slot]);
        ++named;
    }
}

void addLeaders(TurnNews& news, const Standings& standings) {
    int planetsFirst = firstListed(standings, standings.byPlanets);
    int productionFirst = firstListed(standings, standings.byProduction);
    // Nobody is left in the listing. The one test serves both orders, as long as both hold the
    // same slots.
    if (planetsFirst < 0) {
        return;
    }
    const PlayerRecord& planets = standings.empires[planetsFirst];
    const PlayerRecord& production = standings.empires[productionFirst];
    openItem(news);
    addName(news, planets);
    add(news, " leads with ");
    addNumber(news, planets.planetsCurrent);
    add(news, planets.planetsCurrent == 1 ? " planet" : " planets");
    // One empire leading both rankings gets a single sentence; otherwise the second leader follows
    // after a semicolon.
    if (planetsFirst == productionFirst) {
        add(news, " and ");
        addNumber(news, planets.productionCurrent);
        add(news, " production points.");
        closeItem(news);
        return;
    }
    add(news, "; ");
    addName(news, production);
    add(news, " leads in production with ");
    addNumber(news, production.productionCurrent);
    add(news, " points.");
    closeItem(news);
}

void addMoves(TurnNews& news, const Standings& standings, bool planets) {
    for (int i = 0; i < standings.count; ++i) {
        int slot = standings.byId[i];
        int rank = planets ? standings.planetsRank[slot] : standings.productionRank[slot];
        int moved = movedPlaces(standings, slot, planets);
        // A move of one place is no news. New and departed empires drop out here as well, since
        // movedPlaces gives 0 for them.
        if (moved < 2 && moved > -2) {
            continue;
        }
        openItem(news);
        addName(news, standings.empires[slot]);
        add(news, moved > 0 ? " rose " : " fell ");
        // The verb carries the direction, so the number is written without a sign: a climb from
        // 5th to 2nd reads "rose 3 places", "to 2nd".
        addNumber(news, moved > 0 ? moved : -moved);
        add(news, planets ? " places by planets, to " : " places by production, to ");
        addOrdinal(news, rank);
        add(news, ".");
        closeItem(news);
    }
}

std::int64_t changeOf(const PlayerRecord& empire, bool planets) {
    // Production is widened before the subtraction, so that a loss comes out below zero.
    return planets ? empire.planetsCurrent - empire.planetsLast
                   : static_cast<std::int64_t>(empire.productionCurrent) - empire.productionLast;
}

// Whether the empire was there last turn and is in the listing this turn,
// so that its change is the game's and not its row's coming or going.
bool changeCounts(const Standings& standings, int slot) {
    return !standings.isNew[slot] && !standings.left[slot];
}

// The biggest gain (or loss) among the empires that were there last turn.
void addExtreme(TurnNews& news, const Standings& standings, bool planets, bool gain) {
    // Starting from 0 means that only a real gain, or a real loss, can replace it. If nobody
    // gained, best stays 0 and the item is left out.
    std::int64_t best = 0;
    for (int slot = 0; slot < standings.count; ++slot) {
        std::int64_t change = changeOf(standings.empires[slot], planets);
        if (changeCounts(standings, slot) && (gain ? change > best : change < best)) {
            best = change;
        }
    }
    if (best == 0) {
        return;
    }
    bool chosen[maxPlayers] = {};
    for (int slot = 0; slot < standings.count; ++slot) {
        // A second pass finds everyone who shares the best change. changeCounts is asked again, or
        // a newcomer with the same difference would be named too.
        chosen[slot] = changeCounts(standings, slot) && changeOf(standings.empires[slot], planets) == best;
    }
    openItem(news);
    add(news, gain ? "Biggest gain in " : "Biggest loss in ");
    add(news, planets ? "planets: " : "production: ");
    addNames(news, standings, chosen);
    add(news, " (");
    // The change is written once for all who tie, as in "A and B (+4)."
    addSigned(news, best);
    add(news, ").");
    closeItem(news);
}

// The empires the index keeps that the listing no longer has: their 0 is
// no loss, only a missing row.
void addDepartures(TurnNews& news, const Standings& standings) {
    int count = 0;
    for (int slot = 0; slot < standings.count; ++slot) {
        count += standings.left[slot] ? 1 : 0;
    }
    if (count == 0) {
        return;
    }
    openItem(news);
    // left is already a flag per slot, so it serves as the choice without a copy.
    addNames(news, standings, standings.left);
    add(news,
        count == 1 ? " has no row this turn (left the game?)." : " have no row this turn (left the game?).");
    closeItem(news);
}

// The list's end, after the last whole item when a piece did not fit.
void closeList(TurnNews& news) {
    const MarkupPieces& markup = markupOf(news);
    if (news.full) {
        const char* itemEnd = markup.itemClose;
        int size = static_cast<int>(std::strlen(itemEnd));
        int end = 0;
        // The scan runs over the whole text and keeps the latest match, so end lands just after
        // the last complete item.
        for (int i = 0; i + size <= news.length; ++i) {
            end = std::memcmp(news.html + i, itemEnd, static_cast<std::size_t>(size)) == 0 ? i + size : end;
        }
        // Without a complete item only the list's opening is kept, which gatherTurnNews adds
        // before anything else.
        news.length = end > 0 ? end : static_cast<int>(std::strlen(markup.listOpen));
        // add refuses every piece while full is set, so it has to be cleared before the list's
        // end.
        news.full = false;
    }
    add(news, markup.listClose);
}

} // namespace

void gatherTurnNews(TurnNews& news, const Standings& standings, NewsMarkup markup) {
    // The caller's news may hold an earlier text, so length, full and markup are all set anew
    // before the first add.
    news.length = 0;
    news.full = false;
    news.markup = markup;
    add(news, markupOf(news).listOpen);
    // A turn without empires still gives a well-formed list, with one item that says so.
    if (standings.count == 0) {
        openItem(news);
        add(news, "No empire is ranked yet.");
        closeItem(news);
        closeList(news);
        return;
    }
    // The order of these calls is the order of the items. When the text runs full, the later items
    // are the ones lost.
    addLeaders(news, standings);
    addMoves(news, standings, true);
    addMoves(news, standings, false);
    addExtreme(news, standings, true, true);
    addExtreme(news, standings, true, false);
    addExtreme(news, standings, false, true);
    addExtreme(news, standings, false, false);
    // The flags are gathered by slot in one pass, in the form addNames takes. eliminatedThisTurn
    // excludes newcomers, so no empire is named in both items.
    bool eliminated[maxPlayers] = {};
    bool newcomers[maxPlayers] = {};
    bool anyEliminated = false;
    bool anyNew = false;
    for (int slot = 0; slot < standings.count; ++slot) {
        eliminated[slot] = eliminatedThisTurn(standings, slot);
        newcomers[slot] = standings.isNew[slot];
        anyEliminated = anyEliminated || eliminated[slot];
        anyNew = anyNew || newcomers[slot];
    }
    if (anyEliminated) {
        openItem(news);
        add(news, "Eliminated: ");
        addNames(news, standings, eliminated);
        add(news, ".");
        closeItem(news);
    }
    if (anyNew) {
        openItem(news);
        add(news, "New this turn: ");
        addNames(news, standings, newcomers);
        add(news, ".");
        closeItem(news);
    }
    addDepartures(news, standings);
    // This comes last, as it cuts back an unfinished item and ends the list.
    closeList(news);
}

void gatherTopFive(TurnNews& news, const Standings& standings) {
    news.length = 0;
    news.full = false;
    news.markup = NewsMarkup::html;
    // Without empires the text stays empty, with no list around it.
    if (standings.count == 0) {
        return;
    }
    add(news, "<ol class=\"top\">");
    // i walks the whole order while shown counts only empires still listed, so a departed one does
    // not use up one of the five.
    for (int i = 0, shown = 0; i < standings.count && shown < 5; ++i) {
        if (standings.left[standings.byPlanets[i]]) {
            continue;
        }
        // The place is not written into the text; the ordered list numbers its items.
        ++shown;
        const PlayerRecord& empire = standings.empires[standings.byPlanets[i]];
        openItem(news);
        addName(news, empire);
        add(news, ": ");
        addNumber(news, empire.planetsCurrent);
        add(news, " planets, ");
        addNumber(news, empire.productionCurrent);
        add(news, " production points");
        closeItem(news);
    }
    news.full = false;
    add(news, "</ol>");
}

void gatherTopFiveLines(TurnNews& news, const Standings& standings, NewsMarkup markup, bool byPlanets) {
    news.length = 0;
    news.full = false;
    news.markup = markup;
    const std::uint8_t* order = byPlanets ? standings.byPlanets : standings.byProduction;
    // An empire that has left the game has no place: the five are the
    // first five still in it.
    int shown = 0;
    for (int i = 0; i < standings.count && shown < 5; ++i) {
        int slot = order[i];
        if (standings.left[slot]) {
            continue;
        }
        const PlayerRecord& empire = standings.empires[slot];
        // The place is counted among the empires still listed, not read from the stored rank.
        addNumber(news, ++shown);
        add(news, ". ");
        addName(news, empire);
        add(news, ": ");
        addNumber(news, byPlanets ? empire.planetsCurrent : empire.productionCurrent);
        add(news, byPlanets ? (empire.planetsCurrent == 1 ? " planet" : " planets") : " points");
        // A newcomer has no earlier rank to compare with, so its line ends here.
        if (standings.isNew[slot]) {
            add(news, " (new)\n");
            continue;
        }
        // rankMovement is called directly, since the departed and the new have already been passed
        // over.
        int moved = byPlanets
                        ? rankMovement(standings.planetsRank[slot], standings.lastPlanetsRank[slot])
                        : rankMovement(standings.productionRank[slot], standings.lastProductionRank[slot]);
        // An unchanged rank ends its line at once; a move leaves the bracket open for the number
        // and the line end below.
        add(news, moved > 0 ? " (up " : moved < 0 ? " (down " : " (no change)\n");
        if (moved != 0) {
            addNumber(news, moved > 0 ? moved : -moved);
            add(news, ")\n");
        }
    }
    // Five lines of at most a few hundred bytes each always fit.
    news.full = false;
}
