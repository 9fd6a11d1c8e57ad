// The alarm's speaker on POSIX systems: the controlling terminal.
#pragma once

// A tone of the frequency until terminalSpeakerOff; a bell where the
// terminal cannot sound one; nothing without a terminal.
void terminalSpeakerOn(int hertz);
void terminalSpeakerOff();
