// Process services: the command line, the signals the run relies on, and
// the stop of the program.
#include "platform/program.hpp"

#include "platform/console.hpp"
#include "platform/system.hpp"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

int storedCount = 0;
char** storedArguments = nullptr;

} // namespace

void startPlatform(int argumentCount, char** arguments) {
    std::signal(SIGPIPE, SIG_IGN);
    storedCount = argumentCount > 1 ? argumentCount - 1 : 0;
    storedArguments = arguments;
}

int commandArgumentCount() {
    return storedCount;
}

const char* commandArgument(int index) {
    return storedArguments[index];
}

void stopProgram(int code) {
    flushConsole();
    if (consoleFailed()) {
        const char message[] = "Error writing standard output.\n";
        (void)systemCalls.write(2, message, sizeof message - 1);
        if (code == 0) {
            code = 1;
        }
    }
    systemCalls.exitProcess(code);
    std::abort(); // a replaced exit must not return
}
