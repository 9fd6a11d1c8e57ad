// The clock test and the alarm's timing against a fake clock; the tests' quick clock.
#include "io/proc/alarm.hpp"
#include "io/proc/quick_clock.hpp"

#include "os/system.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Fake time advances a quarter of a second at every reading of the clock.
int quarters = 0;
std::vector<int> events; // the quarter at which each speaker switch happened

int quarterClock() {
    return (quarters++ / 4) % 60;
}

void recordOn(int hertz) {
    EXPECT_EQ(hertz, 1000);
    events.push_back(quarters);
}

void recordOff() {
    events.push_back(quarters);
}

class Alarm : public ::testing::Test {
protected:
    void SetUp() override {
        systemCalls.clockSecond = quarterClock;
        systemCalls.pause = [] {
        };
        systemCalls.speakerOn = recordOn;
        systemCalls.speakerOff = recordOff;
        events.clear();
        startAlarm();
    }
    void TearDown() override {
        systemCalls = realSystemCalls;
    }
};

TEST_F(Alarm, SecondChangedSeesAnyDifference) {
    static int script[] = {59, 59, 0, 0, 30};
    static int at = 0;
    systemCalls.clockSecond = [] {
        return script[at++];
    };
    EXPECT_TRUE(secondChanged()); // the start value is no second
    EXPECT_FALSE(secondChanged());
    EXPECT_TRUE(secondChanged()); // 59 to 0 counts
    EXPECT_FALSE(secondChanged());
    EXPECT_TRUE(secondChanged());
}

TEST_F(Alarm, TheFirstToneStartsAtOnceAndEndsAtTheNextSecond) {
    quarters = 2; // half-way through second 0
    beep();
    // On at the first reading; off at the first reading in second 1
    // (quarter 4); silence to the first reading in second 2 (quarter 8).
    EXPECT_EQ(events, (std::vector<int>{3, 5}));
    EXPECT_EQ(quarters, 9);
}

TEST_F(Alarm, AToneRightAfterAnotherLastsAFullSecond) {
    quarters = 2;
    beep();
    events.clear();
    beep();
    // Starts at the next change (second 3, quarter 12), stops at second 4.
    EXPECT_EQ(events, (std::vector<int>{13, 17}));
    EXPECT_EQ(quarters, 21);
}

} // namespace

namespace {

const char* environmentGiven = nullptr;

const char* givenEnvironment(const char* name) {
    return std::strcmp(name, "STELVIX_TEST_QUICK_CLOCK") == 0 ? environmentGiven : nullptr;
}

class QuickClock : public ::testing::Test {
protected:
    void SetUp() override {
        systemCalls.environmentValue = givenEnvironment;
    }
    void TearDown() override {
        systemCalls = realSystemCalls;
    }
};

TEST_F(QuickClock, RunsTenTimesAsFastWhenTheVariableIsOne) {
    environmentGiven = "1";
    quickenClockForTests();
    long long quick = systemCalls.monotonicMillis();
    long long real = realSystemCalls.monotonicMillis();
    EXPECT_NEAR(static_cast<double>(quick), static_cast<double>(real) * 10, 200);
    // Its seconds are its milliseconds', read once more.
    int second = systemCalls.clockSecond();
    long long after = systemCalls.monotonicMillis();
    EXPECT_TRUE(second == after / 1000 % 60 || second == (after / 1000 + 59) % 60);
}

TEST_F(QuickClock, AnyOtherValueLeavesTheSystemsClocks) {
    for (const char* value : {static_cast<const char*>(nullptr), "", "0", "yes", "10", "1 ", " 1", "true"}) {
        environmentGiven = value;
        quickenClockForTests();
        EXPECT_EQ(systemCalls.monotonicMillis, realSystemCalls.monotonicMillis) << (value ? value : "unset");
        EXPECT_EQ(systemCalls.clockSecond, realSystemCalls.clockSecond) << (value ? value : "unset");
    }
}

TEST_F(QuickClock, AFakeClockIsKept) {
    environmentGiven = "1";
    systemCalls.clockSecond = quarterClock;
    quickenClockForTests();
    EXPECT_EQ(systemCalls.clockSecond, quarterClock);
    EXPECT_EQ(systemCalls.monotonicMillis, realSystemCalls.monotonicMillis);
}

} // namespace
