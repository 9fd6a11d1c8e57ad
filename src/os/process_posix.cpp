// The POSIX process services: termination signals and error texts.
#include "os/process.hpp"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// What a termination removes: set by the caller at start.
void (*cleanupOnTermination)() = nullptr;

constexpr int terminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

char errorTextBuffer[128];

// Set once every termination signal's handling is settled; a signal that
// comes before is only noted, as one bit per signal (the handler holds the
// other two back, so no two handlers run at once).
volatile std::sig_atomic_t settled = 0;
volatile std::sig_atomic_t cameEarly = 0;

int bitOf(int signalNumber) {
    int bit = 1;
    for (int known : terminationSignals) {
        if (known == signalNumber) {
            return bit;
        }
        bit <<= 1;
    }
    return 0;
}

// Only async-signal-safe calls: unlink, then the default action again.
extern "C" void endBySignal(int signalNumber) {
    if (settled == 0) {
        cameEarly = cameEarly | bitOf(signalNumber);
        return;
    }
    cleanupOnTermination();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signalNumber, &standard, nullptr);
    std::raise(signalNumber);
}

} // namespace

void catchTerminationSignals(void (*cleanup)()) {
    cleanupOnTermination = cleanup;
    settled = 0;
    cameEarly = 0;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    struct sigaction action {};
    action.sa_handler = endBySignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : terminationSignals) {
        sigaddset(&action.sa_mask, signalNumber);
    }
    // The handler goes in with one call each, which gives the handling it
    // replaced: a signal the caller ignores (nohup, a background job) is
    // ignored again at once and stays so. One that came in between is
    // dropped when it was ignored, and acted on below when it was not.
    int ignored = 0;
    for (int signalNumber : terminationSignals) {
        struct sigaction before {};
        if (sigaction(signalNumber, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
            sigaction(signalNumber, &before, nullptr);
            ignored |= bitOf(signalNumber);
        }
    }
    settled = 1;
    for (int signalNumber : terminationSignals) {
        if ((cameEarly & ~ignored & bitOf(signalNumber)) != 0) {
            endBySignal(signalNumber);
        }
    }
}

void holdTerminationSignals(bool hold) {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signalNumber : terminationSignals) {
        sigaddset(&signals, signalNumber);
    }
    sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &signals, nullptr);
}

const char* errorText(int code) {
    // The GNU form: it returns a static text or fills the buffer, and never
    // allocates.
    return strerror_r(code, errorTextBuffer, sizeof errorTextBuffer);
}
