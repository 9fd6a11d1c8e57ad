// The time a published page says it was made.
#include "io/proc/wall_clock.hpp"

#include "os/system.hpp"

#include <charconv>
#include <cstring>

namespace {

// Up to the year 9999: the page writes four-digit years.
constexpr long long latestTime = 253402300799LL;

// The value as seconds, or -1 for anything but 1 to 12 decimal digits.
long long secondsOf(const char* text) {
    constexpr std::size_t maxDigits = 12;
    std::size_t length = std::strlen(text);
    long long seconds = -1;
    // Digits alone: no sign, no blank, which from_chars would take or stop at.
    bool digitsOnly = length > 0 && length <= maxDigits && text[0] >= '0' && text[0] <= '9';
    auto [end, fault] = std::from_chars(text, text + length, seconds);
    bool whole = digitsOnly && fault == std::errc() && end == text + length;
    return whole && seconds <= latestTime ? seconds : -1;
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
