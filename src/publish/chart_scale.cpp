// The scale of a chart.
#include "publish/chart_scale.hpp"

// Climbs the powers of ten, trying each multiple in rising order, until one reaches a quarter of
// the span rounded up: 90 wants 23, giving 25.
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
