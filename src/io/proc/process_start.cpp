// The start of the process: the command line, the signals the run relies
// on, and the standard descriptors.
#include "io/proc/process_start.hpp"

#include "io/proc/quick_clock.hpp"
#include "io/stage/transaction.hpp"
#include "os/process.hpp"
#include "os/system.hpp"

namespace {

// What start-up learnt: the command line and whether standard output was
// closed.
struct ProgramStart {
    int storedCount;
    char** storedArguments;
    bool outputClosed;
};
ProgramStart start = {0, nullptr, false};

} // namespace

void startPlatform(int argumentCount, char** arguments) {
    quickenClockForTests();
    constexpr int standardOutputBit = 2;
    start.outputClosed = (systemCalls.guardStandardStreams() & standardOutputBit) != 0;
    catchTerminationSignals(removeTemporariesNow);
    start.storedCount = argumentCount > 1 ? argumentCount - 1 : 0;
    start.storedArguments = arguments;
}

bool standardOutputWasClosed() {
    return start.outputClosed;
}

int commandArgumentCount() {
    return start.storedCount;
}

const char* commandArgument(int index) {
    return start.storedArguments[index];
}
