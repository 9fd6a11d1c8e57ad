// A setting for the tests alone: the run's clock ten times as fast.
#include "io/proc/quick_clock.hpp"

#include "os/system.hpp"
#include "support/text.hpp"

namespace {

constexpr long long quickening = 10;

long long quickMillis() {
    return realSystemCalls.monotonicMillis() * quickening;
}

int quickSecond() {
    constexpr long long millisPerSecond = 1000;
    constexpr long long secondsPerMinute = 60;
    return static_cast<int>(quickMillis() / millisPerSecond % secondsPerMinute);
}

} // namespace

void quickenClockForTests() {
    const char* value = systemCalls.environmentValue("STELVIX_TEST_QUICK_CLOCK");
    // A clock already replaced (a test's fake) is kept.
    bool realClocks = systemCalls.monotonicMillis == realSystemCalls.monotonicMillis &&
                      systemCalls.clockSecond == realSystemCalls.clockSecond;
    if (realClocks && value != nullptr && sameString(value, "1")) {
        systemCalls.monotonicMillis = quickMillis;
        systemCalls.clockSecond = quickSecond;
    }
}
