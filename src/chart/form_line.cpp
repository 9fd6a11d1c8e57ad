// The sparkline of an empire's places.
#include "chart/form_line.hpp"

#include "chart/chart_data.hpp"
#include "publish/published_text.hpp"

namespace {

// The line in CSS pixels: points 4 apart from 2 in, places from 2 to 14 down.
constexpr int formLeft = 2;
constexpr int formStep = 4;
constexpr int formTop = 2;
constexpr int formDepth = 12;

int formY(int place) {
    int deepest = charts.lowestRank;
    return deepest <= 1 ? formTop + formDepth / 2 : formTop + (place - 1) * formDepth / (deepest - 1);
}

// The path through the places, a new piece after each gap; a piece of one
// point a dot (the line's round cap).
void writeFormPath(TextFile& file, const std::uint8_t* places) {
    bool drawing = false;
    bool stepped = false;
    int lastY = 0;
    for (int i = 0; i < formTurns; ++i) {
        if (places[i] == 0) {
            drawing = false;
            continue;
        }
        int y = formY(places[i]);
        if (!drawing) {
            writeLiteral(file, "M");
            writeNumber(file, formLeft + i * formStep);
            writeLiteral(file, " ");
            writeNumber(file, y);
            bool alone = i + 1 == formTurns || places[i + 1] == 0;
            writeLiteral(file, alone ? "h0" : "");
            stepped = false;
        } else {
            writeLiteral(file, stepped ? " " : "l");
            writeNumber(file, formStep);
            writeLiteral(file, y - lastY < 0 ? "" : " ");
            writeNumber(file, y - lastY);
            stepped = true;
        }
        drawing = true;
        lastY = y;
    }
}

} // namespace

void writeFormCell(TextFile& file, const Standings& standings, int slot, bool planets) {
    // The charts hold the empires in ID order.
    int empire = 0;
    while (empire + 1 < standings.count && standings.byId[empire] != slot) {
        ++empire;
    }
    const std::uint8_t* places = planets ? charts.formPlanetRank[empire] : charts.formProductionRank[empire];
    bool none = true;
    for (int i = 0; i < formTurns; ++i) {
        none = none && places[i] == 0;
    }
    // An empire the charts could not follow (one of two of the same name)
    // has no form to show.
    if (none) {
        writeLiteral(file, "<td></td>");
        return;
    }
    writeLiteral(file, "<td><svg role=\"img\"><title>Places");
    bool first = true;
    for (int i = 0; i < formTurns; ++i) {
        if (places[i] != 0) {
            writeLiteral(file, first ? " " : ", ");
            writeNumber(file, places[i]);
            first = false;
        }
    }
    writeLiteral(file, "</title><path d=\"");
    writeFormPath(file, places);
    writeLiteral(file, "\"/></svg></td>");
}
