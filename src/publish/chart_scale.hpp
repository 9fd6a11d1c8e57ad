// The scale of a chart: steps a reader takes in at a glance.
#pragma once

#include <cstdint>

// A round step that divides a span of at least 1 into about four: 1, 2,
// 2.5 or 5 times a power of ten, whole numbers only (2.5 from 25 up).
std::int64_t roundStep(std::int64_t span);
