// The one way a failed run ends.
#include "io/proc/abort_run.hpp"

#include "io/file/error_line.hpp"
#include "io/file/text_file.hpp"
#include "io/file/text_reading.hpp"
#include "io/path/safe_path.hpp"
#include "io/proc/alarm.hpp"
#include "io/proc/console.hpp"
#include "io/proc/process_end.hpp"
#include "io/stage/transaction.hpp"
#include "support/limits.hpp"

namespace {

// Ends a failed run and builds the lines that say why. Reasons and warnings share
// joinReasonWithin, which fits the path to the room the line leaves it. warnAbout writes the early
// warnings about an input and counts the later ones, and abortRun writes those counts out before
// its own reason. Two static tables, emptied by startFailureState, hold the descriptions of empty
// paths and the counts.
struct EmptyPathName {
    // Only compared, never read through: the named object must keep its address while messages
    // speak of it.
    const Text* path;
    Text description;
};

// What the messages call the run's empty paths. The count first: a run
// that names none touches only its page.
struct EmptyPaths {
    int count;
    EmptyPathName names[maxPathNames];
};
EmptyPaths emptyPaths;

const Text& shownPath(const Text& path) {
    for (int i = 0; path.length == 0 && i < emptyPaths.count; ++i) {
        // Compares addresses, since empty paths are all equal as text.
        if (emptyPaths.names[i].path == &path) {
            return emptyPaths.names[i].description;
        }
    }
    return path;
}

// Warnings about one input: the first maxWarningsShown are shown, the
// rest counted.
struct InputWarnings {
    Text path;
    int shown;
    int held;
};
struct WarnedInputs {
    int count; // first, as the empty paths' count
    InputWarnings inputs[maxWarnedInputs];
};
WarnedInputs warnedInputs;

// The input's count, or null when the table is full (its warnings all show).
InputWarnings* warningsOf(const Text& path) {
    for (int i = 0; i < warnedInputs.count; ++i) {
        if (textEquals(warnedInputs.inputs[i].path, path)) {
            return &warnedInputs.inputs[i];
        }
    }
    if (warnedInputs.count == maxWarnedInputs) {
        return nullptr;
    }
    InputWarnings& added = warnedInputs.inputs[warnedInputs.count++];
    added = {path, 0, 0};
    return &added;
}

void writeHeldWarnings(InputWarnings& input) {
    if (input.held > 0) {
        Text rest = textOf("warning: ... and ");
        appendNumber(rest, input.held, 0);
        // Through textOf, so the words stay whole in the binary's strings.
        appendText(rest, textOf(input.held == 1 ? " more warning for " : " more warnings for "));
        // warningRoom leaves out "warning: ", which rest already begins with, so its 9 bytes are
        // added back before rest is subtracted. With 3 held, rest is 37 bytes and the path gets
        // maxText - 46.
        int room = warningRoom + static_cast<int>(sizeof "warning: " - 1) - rest.length;
        appendText(rest, shortenedInMiddle(shownPath(input.path), room));
        writeErrorLine(rest.bytes, rest.length);
    }
    // Zeroed so that a second finish, such as the one in abortRun, does not write the same count
    // again.
    input.shown = 0;
    input.held = 0;
}

// "path: rest" in at most room bytes, the path shortened to fit.
Text joinReasonWithin(const Text& path, const Text& rest, int room) {
    Text reason = shortenedInMiddle(shownPath(path), room - 2 - rest.length);
    appendLiteral(reason, ": ");
    appendText(reason, rest);
    // A rest that fills the room by itself still has to keep the bound, so the end is cut.
    if (reason.length > room) {
        reason.length = room;
    }
    return reason;
}

} // namespace

void nameEmptyPath(const Text& path, const Text& description) {
    // A name beyond the table's size is dropped; for an object named twice the first description
    // is found.
    if (emptyPaths.count < maxPathNames) {
        emptyPaths.names[emptyPaths.count++] = {&path, description};
    }
}

void startFailureState() {
    startNumberFailures();
    startOverlongPaths();
    emptyPaths.count = 0;
    warnedInputs.count = 0;
}

Text joinReason(const Text& path, const Text& rest) {
    return joinReasonWithin(path, rest, maxText);
}

Text joinReason(const Text& path, const char* rest) {
    return joinReason(path, textOf(rest));
}

void warnAbout(const Text& path, const Text& rest) {
    InputWarnings* input = warningsOf(path);
    // With maxWarningsShown at 20, 23 warnings leave shown at 20 and held at 3.
    if (input != nullptr && input->shown == maxWarningsShown) {
        ++input->held;
        return;
    }
    if (input != nullptr) {
        ++input->shown;
    }
    Text line = textOf("warning: ");
    appendText(line, joinReasonWithin(path, rest, warningRoom));
    writeErrorLine(line.bytes, line.length);
}

void finishWarningsAbout(const Text& path) {
    InputWarnings* input = warningsOf(path);
    if (input != nullptr) {
        writeHeldWarnings(*input);
    }
}

void finishAllWarnings() {
    for (int i = 0; i < warnedInputs.count; ++i) {
        writeHeldWarnings(warnedInputs.inputs[i]);
    }
}

Text failureReason(const Text& path, int code) {
    Text rest;
    clearText(rest);
    if (code == invalidNumberFailure) {
        appendLiteral(rest, "line ");
        // Line and word come from the remembered failure, not from the arguments, so build the
        // reason before startFailureState.
        appendNumber(rest, invalidNumberLine(), 0);
        appendLiteral(rest, ": \"");
        const Text& word = invalidNumberWord();
        appendPlayerText(rest, word.bytes, word.length);
        appendLiteral(rest, "\" is not a number");
    } else {
        appendLiteral(rest, failureText(code));
    }
    // Where the path went astray, as far as the line has room.
    if (code == unsafePathFailure) {
        appendLiteral(rest, " (");
        // The 3 bytes are " (" and ")", which keeps the whole addition within half of maxText.
        appendText(rest, shortenedInMiddle(textOf(refusedPart()), maxText / 2 - 3));
        appendLiteral(rest, ")");
    }
    return joinReason(path, rest);
}

void abortRun(const char* lead, const Text& name, const Text& tail, const Text& reason) {
    consoleWriteLiteral(lead);
    consoleWriteText(name);
    consoleWriteText(tail);
    consoleLineEnd();
    consoleWriteLiteral("Aborting...");
    consoleLineEnd();
    flushConsole();
    // Comes before the alarm, which waits on the clock, so the temporaries do not stay through it.
    // The held warnings follow, which leaves the reason as the last error line.
    abandonStagedFiles();
    finishAllWarnings();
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
    Text rest = textOf("same file as ");
    // Held to half the line so that path keeps room in joinReason; the console tail takes
    // otherPath unshortened.
    appendText(rest, shortenedInMiddle(otherPath, maxText / 2));
    abortRun(lead, path, tail, joinReason(path, rest));
}
