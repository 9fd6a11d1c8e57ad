// The one way a failed run ends.
#include "platform/abort_run.hpp"

#include "platform/alarm.hpp"
#include "platform/console.hpp"
#include "platform/program.hpp"

void abortRun(const char* lead, const Text& name, const char* tail) {
    consoleWriteLiteral(lead);
    consoleWriteText(name);
    consoleWriteLiteral(tail);
    consoleLineEnd();
    consoleWriteLiteral("Aborting...");
    consoleLineEnd();
    beep();
    stopProgram(exitFailure);
}
