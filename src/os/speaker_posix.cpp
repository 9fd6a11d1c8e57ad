// The alarm's speaker on POSIX systems.
#include "os/speaker.hpp"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The speaker is the controlling terminal: a virtual console sounds the
// tone itself, any other terminal gets a bell, and without one the alarm is
// silent. Nothing goes to standard output or standard error.
int speakerTerminal = -1;
bool speakerIsConsole = false;

} // namespace

void terminalSpeakerOn(int hertz) {
    speakerTerminal = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (speakerTerminal < 0) {
        return;
    }
    char keyboardType = 0;
    speakerIsConsole = ::ioctl(speakerTerminal, KDGKBTYPE, &keyboardType) == 0;
    if (speakerIsConsole) {
        ::ioctl(speakerTerminal, KIOCSOUND, 1193181 / hertz);
    } else {
        (void)!::write(speakerTerminal, "\a", 1);
    }
}

void terminalSpeakerOff() {
    if (speakerTerminal < 0) {
        return;
    }
    if (speakerIsConsole) {
        ::ioctl(speakerTerminal, KIOCSOUND, 0);
    }
    ::close(speakerTerminal);
    speakerTerminal = -1;
}
