// The scale of a chart.
#include "chart/chart_scale.hpp"

std::int64_t roundStep(std::int64_t span) {
    std::int64_t wanted = (span + 3) / 4;
    for (std::int64_t power = 1;; power *= 10) {
        if (power >= wanted) {
            return power;
        }
        if (2 * power >= wanted) {
            return 2 * power;
        }
        if (power >= 10 && power / 2 * 5 >= wanted) {
            return power / 2 * 5;
        }
        if (5 * power >= wanted) {
            return 5 * power;
        }
    }
}

namespace {

// Pushes a column's labels (in order of their wanted centres) up from the
// bottom edge, then down from the top edge, so each keeps its height.
void fitColumn(const int* order, int count, int height, int low, int high, int* centre) {
    int below = high + height;
    for (int i = count - 1; i >= 0; --i) {
        int& at = centre[order[i]];
        at = at > below - height ? below - height : at;
        below = at;
    }
    int above = low - height;
    for (int i = 0; i < count; ++i) {
        int& at = centre[order[i]];
        at = at < above + height ? above + height : at;
        above = at;
    }
}

} // namespace

void placeLabels(const int* wanted, int count, int height, int low, int high, int* centre, int* column) {
    // The labels from the highest wanted place down (the smallest centre),
    // ties in their own order.
    int order[maxLabels];
    for (int i = 0; i < count; ++i) {
        int at = i;
        while (at > 0 && wanted[order[at - 1]] > wanted[i]) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = i;
    }
    int last[2] = {low - 2 * height, low - 2 * height};
    int columnOrder[2][maxLabels];
    int columnCount[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        int label = order[i];
        int at[2];
        for (int side = 0; side < 2; ++side) {
            at[side] = wanted[label] > last[side] + height ? wanted[label] : last[side] + height;
        }
        int side = at[1] < at[0] ? 1 : 0;
        centre[label] = at[side];
        column[label] = side;
        last[side] = at[side];
        columnOrder[side][columnCount[side]++] = label;
    }
    for (int side = 0; side < 2; ++side) {
        fitColumn(columnOrder[side], columnCount[side], height, low, high, centre);
    }
}
