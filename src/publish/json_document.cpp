// The rankings as one JSON object, keys always in the same order.
#include "publish/json_document.hpp"

#include "config/rank_config.hpp"
#include "history/history_turn.hpp"
#include "publish/published_text.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"
#include "roster/standings.hpp"
#include "support/version.hpp"

namespace {

// Adds the quotes around the escaped text, so callers write neither; trailing blanks stay, unlike
// in an empire's name.
void writeString(TextFile& file, const Text& text) {
    writeLiteral(file, "\"");
    writeConvertedText(file, text, Escaping::json);
    writeLiteral(file, "\"");
}

// The key goes out unescaped, so it must be a literal without quotes or backslashes. The comma
// belongs to the field before it: the final field of an object passes last, as JSON allows no
// trailing comma.
void writeField(TextFile& file, const char* key, std::int64_t value, bool last = false) {
    writeLiteral(file, "\"");
    writeLiteral(file, key);
    writeLiteral(file, "\": ");
    writeNumber(file, value);
    writeLiteral(file, last ? "" : ", ");
}

// The closing brace brings a comma, so another member has to follow; in writeEmpire that is
// "production" or "rank". The percent is a whole number, cut off rather than rounded: 2 of 3 gives
// 66.
void writeValues(TextFile& file, const char* key, std::int64_t current, std::int64_t last,
                 std::int64_t total) {
    writeLiteral(file, "      \"");
    writeLiteral(file, key);
    writeLiteral(file, "\": {");
    writeField(file, "current", current);
    writeField(file, "last", last);
    writeField(file, "percent", shownPercent(current, total), true);
    writeLiteral(file, "},\n");
}

void writeEmpire(TextFile& file, int slot, bool last) {
    const PlayerRecord& empire = standings.empires[slot];
    writeLiteral(file, "    {\n      ");
    writeField(file, "id", empire.id);
    // The name's closing quote is the first character of the alive literal below, so these writes
    // must stay together.
    writeLiteral(file, "\"name\": \"");
    writeConvertedName(file, empire.name, Escaping::json);
    writeLiteral(file, empire.alive != 0 ? "\", \"alive\": true" : "\", \"alive\": false");
    writeLiteral(file, standings.isNew[slot] ? ", \"new\": true,\n" : ", \"new\": false,\n");
    writeValues(file, "planets", empire.planetsCurrent, empire.planetsLast, totalPlanets);
    writeValues(file, "production", empire.productionCurrent, empire.productionLast, totalProduction);
    writeLiteral(file, "      \"rank\": {");
    writeField(file, "planets", standings.planetsRank[slot]);
    writeField(file, "production", standings.productionRank[slot], true);
    writeLiteral(file, "},\n      \"lastRank\": ");
    // For an empire marked new the key stays, with null in place of the object, so each empire
    // carries the same keys.
    if (standings.isNew[slot]) {
        writeLiteral(file, "null");
    } else {
        writeLiteral(file, "{");
        writeField(file, "planets", standings.lastPlanetsRank[slot]);
        writeField(file, "production", standings.lastProductionRank[slot], true);
        writeLiteral(file, "}");
    }
    writeLiteral(file, last ? "\n    }\n" : "\n    },\n");
}

} // namespace

void writeJsonDocument(TextFile& file) {
    writeLiteral(file, "{\n  \"generator\": \"");
    writeLiteral(file, programName);
    writeLiteral(file, " ");
    writeLiteral(file, programVersion);
    writeLiteral(file, "\",\n  \"presenter\": ");
    writeString(file, rankConfig.presenterName);
    writeLiteral(file, ",\n  \"title\": ");
    writeString(file, listingTitle);
    // Unlike lastRank, this key is left out altogether when there is no positive turn number.
    if (historyTurn.turn > 0) {
        writeLiteral(file, ",\n  \"turn\": ");
        writeNumber(file, historyTurn.turn);
    }
    writeLiteral(file, ",\n  \"totals\": {");
    writeField(file, "planets", totalPlanets);
    writeField(file, "production", totalProduction, true);
    writeLiteral(file, "},\n  \"empires\": [");
    // With no empires the array and the document both end here; the loop and the closing below
    // then write nothing.
    writeLiteral(file, standings.count == 0 ? "]\n}\n" : "\n");
    for (int i = 0; i < standings.count; ++i) {
        writeEmpire(file, standings.byId[i], i + 1 == standings.count);
    }
    if (standings.count > 0) {
        writeLiteral(file, "  ]\n}\n");
    }
}
