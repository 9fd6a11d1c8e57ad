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

// Only async-signal-safe calls: unlink, then the default action again.
extern "C" void endBySignal(int signalNumber) {
    cleanupOnTermination();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signalNumber, &standard, nullptr);
    std::raise(signalNumber);
}

} // namespace

void catchTerminationSignals(void (*cleanup)()) {
    cleanupOnTermination = cleanup;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    struct sigaction action {};
    action.sa_handler = endBySignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : terminationSignals) {
        sigaddset(&action.sa_mask, signalNumber);
    }
    for (int signalNumber : terminationSignals) {
        // A signal the caller ignores (nohup, a background job) stays ignored.
        struct sigaction before {};
        if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
            sigaction(signalNumber, &action, nullptr);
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
