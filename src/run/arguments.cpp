// Sorts the command-line words into switches and plain arguments.
#include "run/arguments.hpp"

#include "io/paths.hpp"
#include "io/program.hpp"
#include "run/run_files.hpp"

#include <cerrno>
#include <cstring>

Text switches[maxArguments];
std::uint8_t switchCount;
Text plainArgs[maxArguments];
std::uint8_t plainArgCount;
bool helpAsked;
bool versionAsked;
bool checkAsked;
Text unusedPathWord;
int unusedPathFailure;

namespace {

// An absolute path to something that is not a folder names a file; any
// other word beginning with "/" stays a switch, as it always was.
bool namesFile(const char* argument) {
    int failure = fileAtPathFailure(argument);
    if (failure == 0) {
        return true;
    }
    if (unusedPathWord.length == 0 && std::memchr(argument + 1, '/', std::strlen(argument + 1)) != nullptr) {
        appendLiteral(unusedPathWord, argument);
        unusedPathFailure = failure;
    }
    return false;
}

bool sameWord(const char* argument, const char* word) {
    std::size_t length = std::strlen(word);
    return std::strlen(argument) == length && std::memcmp(argument, word, length) == 0;
}

void noteOption(const char* argument) {
    helpAsked = helpAsked || sameWord(argument, "--help");
    versionAsked = versionAsked || sameWord(argument, "--version");
    checkAsked = checkAsked || sameWord(argument, "--check");
    takeFileOption(argument);
}

} // namespace

namespace {

// The words that stand alone; the file options are the run-file table's.
constexpr const char* wordOptions[] = {"--help", "--version", "--check"};

bool knownOption(const char* argument) {
    for (const char* option : wordOptions) {
        if (sameWord(argument, option)) {
            return true;
        }
    }
    return isFileOptionWord(argument);
}

void warn(const char* lead, const char* argument, const char* tail) {
    Text line = textOf(lead);
    appendLiteral(line, argument);
    appendLiteral(line, tail);
    writeErrorLine(line.bytes, line.length);
}

} // namespace

void warnAboutUnknownOptions() {
    for (int index = 1; index <= commandArgumentCount(); ++index) {
        const char* argument = commandArgument(index);
        if (argument[0] != '-' || argument[1] != '-' || argument[2] == '\0' || knownOption(argument)) {
            continue;
        }
        if (isFileOptionWithoutFile(argument)) {
            warn("warning: option ", argument, " needs =FILE (ignored)");
        } else {
            warn("warning: unknown option ", argument, " (ignored)");
        }
    }
}

void collectArguments() {
    // Only the places an earlier collection filled need clearing: the rest
    // are empty from the start, and stay untouched.
    for (int place = 0; place < switchCount; ++place) {
        clearText(switches[place]);
    }
    for (int place = 0; place < plainArgCount; ++place) {
        clearText(plainArgs[place]);
    }
    switchCount = 0;
    plainArgCount = 0;
    helpAsked = false;
    versionAsked = false;
    checkAsked = false;
    forgetFileOptions();
    clearText(unusedPathWord);
    unusedPathFailure = 0;
    for (int index = 1; index <= commandArgumentCount(); ++index) {
        const char* argument = commandArgument(index);
        noteOption(argument);
        bool isSwitch = argument[0] == '-' || (argument[0] == '/' && !namesFile(argument));
        if (isSwitch) {
            if (switchCount < maxArguments) {
                Text& stored = switches[switchCount++];
                appendLiteral(stored, argument + 1);
                upperCase(stored);
            }
        } else if (plainArgCount < maxArguments) {
            appendLiteral(plainArgs[plainArgCount], argument);
            if (std::strlen(argument) > static_cast<std::size_t>(maxText)) {
                markOverlongPath(plainArgs[plainArgCount]);
            }
            ++plainArgCount;
        }
    }
}
