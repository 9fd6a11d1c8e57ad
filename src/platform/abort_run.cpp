// The one way a failed run ends.
#include "platform/abort_run.hpp"

#include "platform/alarm.hpp"
#include "platform/console.hpp"
#include "platform/program.hpp"
#include "platform/text_file.hpp"
#include "platform/transaction.hpp"

Text failureReason(const Text& path, int code) {
    Text reason = path;
    appendLiteral(reason, ": ");
    if (code == invalidNumberFailure) {
        appendLiteral(reason, "line ");
        appendNumber(reason, invalidNumberLine(), 0);
        appendLiteral(reason, ": \"");
        appendText(reason, invalidNumberWord());
        appendLiteral(reason, "\" is not a number");
    } else {
        appendLiteral(reason, failureText(code));
    }
    return reason;
}

void abortRun(const char* lead, const Text& name, const Text& tail, const Text& reason) {
    consoleWriteLiteral(lead);
    consoleWriteText(name);
    consoleWriteText(tail);
    consoleLineEnd();
    consoleWriteLiteral("Aborting...");
    consoleLineEnd();
    // The console text is flushed before the run's files are abandoned and the error line is
    // written; endProcess comes last because nothing after it runs.
    flushConsole();
    abandonRunFiles();
    writeErrorLine(reason.bytes, reason.length);
    beep();
    endProcess(exitFailure);
}

void abortRun(const char* lead, const Text& name, const char* tail, const Text& reason) {
    abortRun(lead, name, textOf(tail), reason);
}

void abortSameFile(const char* lead, const Text& path, const Text& otherPath) {
    Text tail = textOf(": same file as ");
    appendText(tail, otherPath);
    appendChar(tail, '.');
    Text reason = path;
    appendLiteral(reason, ": same file as ");
    appendText(reason, otherPath);
    abortRun(lead, path, tail, reason);
}
