// The scale of a chart: steps a reader takes in at a glance.
#pragma once

#include "support/limits.hpp"

#include <cstdint>

// A round step that divides a span of at least 1 into about four: 1, 2,
// 2.5 or 5 times a power of ten, whole numbers only (2.5 from 25 up).
std::int64_t roundStep(std::int64_t span);

// Places labels of one height beside a chart, each as near its wanted
// centre as the others allow: in two columns, each label in the one that
// moves it less (the first on a tie), none overlapping another of its
// column, every centre within low..high (as far as the column holds them).
// wanted, centre and column have count entries (at most maxLabels).
void placeLabels(const int* wanted, int count, int height, int low, int high, int* centre, int* column);
