// A setting for the tests alone: the run's clock ten times as fast.
#pragma once

// With STELVIX_TEST_QUICK_CLOCK=1 in the environment (that exact value),
// the two clocks the run waits on, the seconds the alarm counts and the
// milliseconds of the wait for another run's lock, run ten times as fast:
// a tone lasts a tenth of a second, and the lock's wait of 30 s ends after
// 3 s. Every message keeps its words. Tests set it so that the failing runs
// they make do not wait on real seconds; unset, or with any other value,
// the clocks are the system's.
void quickenClockForTests();
