// The time a published page says it was made.
#include "io/wall_clock.hpp"

#include "os/system.hpp"

namespace {

// Up to the year 9999: the page writes four-digit years.
constexpr long long latestTime = 253402300799LL;

// The value as seconds, or -1 for anything but 1 to 12 decimal digits.
long long secondsOf(const char* text) {
    long long seconds = 0;
    int digits = 0;
    for (; text[digits] != '\0'; ++digits) {
        if (text[digits] < '0' || text[digits] > '9' || digits == 12) {
            return -1;
        }
        seconds = seconds * 10 + (text[digits] - '0');
    }
    return digits == 0 || seconds > latestTime ? -1 : seconds;
}

} // namespace

long long timeOfGeneration() {
    const char* fixed = systemCalls.environmentValue("SOURCE_DATE_EPOCH");
    long long seconds = fixed != nullptr ? secondsOf(fixed) : -1;
    if (seconds >= 0) {
        return seconds;
    }
    long long now = systemCalls.epochSeconds();
    return now < 0 ? 0 : (now > latestTime ? latestTime : now);
}
