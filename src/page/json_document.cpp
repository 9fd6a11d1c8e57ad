// The rankings as one JSON object, keys always in the same order.
#include "page/json_document.hpp"

#include "publish/published_text.hpp"
#include "support/version.hpp"

namespace {

// Writes the rankings as JSON by hand, piece by piece straight to the file, with no tree in
// between. The document's head and totals come first, then one object per empire in the order of
// standings.byId. Commas are the delicate part: some helpers end with one and others take a flag
// for the last member, so moving or dropping a member means checking its neighbours. Texts from
// the game and the settings go through JSON escaping, while keys are written as they are.
void writeString(TextFile& file, const Text& text) {
    writeLiteral(file, "\"");
    writeConvertedText(file, text, Escaping::json);
    writeLiteral(file, "\"");
}

void writeField(TextFile& file, const char* key, std::int64_t value, bool last = false) {
    writeLiteral(file, "\"");
    writeLiteral(file, key);
    writeLiteral(file, "\": ");
    writeNumber(file, value);
    writeLiteral(file, last ? "" : ", ");
}

// The object ends with a comma, so another member has to follow it; in writeEmpire that is the
// rank.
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

void writeEmpire(TextFile& file, const PageSource& source, int slot, bool last) {
    // The slot indexes the empires, the isNew flags and all the rank arrays alike; it is neither
    // the empire's id nor its place in the list.
    const PlayerRecord& empire = source.standings.empires[slot];
    writeLiteral(file, "    {\n      ");
    writeField(file, "id", empire.id);
    writeLiteral(file, "\"name\": \"");
    writeConvertedName(file, empire.name, Escaping::json);
    // The first quote closes the name opened above.
    writeLiteral(file, empire.alive != 0 ? "\", \"alive\": true" : "\", \"alive\": false");
    writeLiteral(file, source.standings.isNew[slot] ? ", \"new\": true,\n" : ", \"new\": false,\n");
    writeValues(file, "planets", empire.planetsCurrent, empire.planetsLast, source.roster.totalPlanets);
    writeValues(file, "production", empire.productionCurrent, empire.productionLast,
                source.roster.totalProduction);
    writeLiteral(file, "      \"rank\": {");
    writeField(file, "planets", source.standings.planetsRank[slot]);
    writeField(file, "production", source.standings.productionRank[slot], true);
    writeLiteral(file, "},\n      \"lastRank\": ");
    // A new empire has no earlier rank, so the key stays with null and every empire has the same
    // keys.
    if (source.standings.isNew[slot]) {
        writeLiteral(file, "null");
    } else {
        writeLiteral(file, "{");
        writeField(file, "planets", source.standings.lastPlanetsRank[slot]);
        writeField(file, "production", source.standings.lastProductionRank[slot], true);
        writeLiteral(file, "}");
    }
    writeLiteral(file, last ? "\n    }\n" : "\n    },\n");
}

} // namespace

void writeJsonDocument(TextFile& file, const PageSource& source) {
    writeLiteral(file, "{\n  \"generator\": \"");
    writeLiteral(file, programName);
    writeLiteral(file, " ");
    writeLiteral(file, programVersion);
    writeLiteral(file, "\",\n  \"presenter\": ");
    writeString(file, source.config.presenterName);
    writeLiteral(file, ",\n  \"title\": ");
    writeString(file, source.roster.listingTitle);
    // A negative turn leaves the key out. The comma before each key belongs to that key, so the
    // text stays valid either way.
    if (shownTurn(source) >= 0) {
        writeLiteral(file, ",\n  \"turn\": ");
        writeNumber(file, shownTurn(source));
    }
    writeLiteral(file, ",\n  \"totals\": {");
    writeField(file, "planets", source.roster.totalPlanets);
    writeField(file, "production", source.roster.totalProduction, true);
    writeLiteral(file, "},\n  \"empires\": [");
    // With no empires the array and the document are closed here, and both the loop and the
    // closing below are skipped.
    writeLiteral(file, source.standings.count == 0 ? "]\n}\n" : "\n");
    for (int i = 0; i < source.standings.count; ++i) {
        writeEmpire(file, source, source.standings.byId[i], i + 1 == source.standings.count);
    }
    if (source.standings.count > 0) {
        writeLiteral(file, "  ]\n}\n");
    }
}
