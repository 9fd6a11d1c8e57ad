// The clock test and the audible alarm.
#pragma once

// Gives the clock test a start value no second can have, so the first
// alarm of a run starts at once.
void startAlarm();

// True when the clock's seconds value differs from the one seen last time.
bool secondChanged();

// A 1000 Hz tone from now to the next change of the seconds value (a full
// second when a change was just seen), then one full second of silence.
void beep();
