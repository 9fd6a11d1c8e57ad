// The clock test and the audible alarm.
#include "io/proc/alarm.hpp"

#include "os/system.hpp"

#include <cstdint>

namespace {

// Times a tone by changes of the clock's seconds value, which both waits and callers detect
// through this one remembered second.
std::uint8_t lastSecond = 255;

void waitForNextSecond() {
    while (!secondChanged()) {
        systemCalls.pause();
    }
}

} // namespace

void startAlarm() {
    lastSecond = 255;
}

bool secondChanged() {
    std::uint8_t second = static_cast<std::uint8_t>(systemCalls.clockSecond());
    bool changed = second != lastSecond;
    // Stored at every call, so each change is reported once.
    lastSecond = second;
    return changed;
}

void beep() {
    waitForNextSecond();
    systemCalls.speakerOn(1000);
    waitForNextSecond();
    systemCalls.speakerOff();
    waitForNextSecond();
}
