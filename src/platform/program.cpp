// Process services: the command line, the signals the run relies on,
// standard error, and the stop of the program.
#include "platform/program.hpp"

#include "platform/console.hpp"
#include "platform/run_lock.hpp"
#include "platform/system.hpp"
#include "platform/transaction.hpp"

#include <csignal>
#include <unistd.h>
#include <cstring>
#include <initializer_list>

namespace {

// Holds the process-wide state and the ways a run ends. Startup installs the signal handling and
// keeps the arguments. A normal end goes through stopProgram, which settles the exit code after
// flushing the console, then endProcess, which releases the lock and drops unfinished run files. A
// termination signal takes the shorter path through endBySignal, which only removes temporaries.
// Messages bypass the console and go straight to descriptor 2.
constexpr int errorHandle = 2;
constexpr int terminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

int storedCount = 0;
char** storedArguments = nullptr;
char errorTextBuffer[128];

// Only async-signal-safe calls: unlink, then the default action again.
extern "C" void endBySignal(int signalNumber) {
    removeTemporariesNow();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    // With the default action back, the same signal sent again ends the process as killed by that
    // signal, which the parent can see. It is blocked while the handler runs, so it strikes on
    // return.
    sigaction(signalNumber, &standard, nullptr);
    kill(getpid(), signalNumber);
}

void writeError(const char* bytes, std::size_t count) {
    (void)systemCalls.write(errorHandle, bytes, count);
}

} // namespace

void startPlatform(int argumentCount, char** arguments) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    struct sigaction action {};
    action.sa_handler = endBySignal;
    sigemptyset(&action.sa_mask);
    // The mask blocks all three signals during the handler, so a second one cannot interrupt the
    // removal.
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
    // The program's own name is not counted: an argc of 3 gives 2, with valid indexes 1 and 2.
    storedCount = argumentCount > 1 ? argumentCount - 1 : 0;
    storedArguments = arguments;
}

int commandArgumentCount() {
    return storedCount;
}

const char* commandArgument(int index) {
    return storedArguments[index];
}

// Blocked signals stay pending and are delivered on release, so commitRunFiles is not cut off
// between two renames. Calls do not nest: one release unblocks all three.
void holdTerminationSignals(bool hold) {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signalNumber : terminationSignals) {
        sigaddset(&signals, signalNumber);
    }
    sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &signals, nullptr);
}

// The result may lie in the shared buffer, so use it before the next call.
const char* errorText(int code) {
    // The GNU form: it returns a static text or fills the buffer, and never
    // allocates.
    return strerror_r(code, errorTextBuffer, sizeof errorTextBuffer);
}

void writeErrorLine(const char* bytes, int count) {
    char line[3 * 256];
    std::size_t length = 0;
    auto add = [&](const char* piece, std::size_t size) {
        std::size_t room = sizeof line - 1 - length;
        size = size < room ? size : room;
        std::memcpy(line + length, piece, size);
        length += size;
    };
    add("stelvix: ", 9);
    add(bytes, static_cast<std::size_t>(count));
    add("\n", 1);
    writeError(line, length);
}

// The pieces are joined without separators, so what must end in its own space.
void warnOnStandardError(const char* what, const char* path, int code) {
    char message[3 * 256];
    std::size_t length = 0;
    for (const char* piece : {"warning: ", what, path, ": ", errorText(code)}) {
        std::size_t size = std::strlen(piece);
        std::size_t room = sizeof message - length;
        size = size < room ? size : room;
        std::memcpy(message + length, piece, size);
        length += size;
    }
    writeErrorLine(message, static_cast<int>(length));
}

void endProcess(int code) {
    flushConsole();
    releaseRunLock();
    abandonRunFiles();
    systemCalls.exitProcess(code);
    __builtin_trap(); // a replaced exit must not return
}

void stopProgram(int code) {
    flushConsole();
    if (consoleFailed()) {
        const char message[] = "Error writing standard output.\n";
        writeError(message, sizeof message - 1);
        // Only success is turned into 1; a status of 2 stays 2.
        if (code == 0) {
            code = 1;
        }
    }
    endProcess(code);
}
