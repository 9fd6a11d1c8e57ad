// Sorts the command-line words into switches and plain arguments.
#include "run/arguments.hpp"

#include "io/paths.hpp"
#include "io/program.hpp"

#include <cerrno>
#include <cstring>

Text switches[maxArguments];
std::uint8_t switchCount;
Text plainArgs[maxArguments];
std::uint8_t plainArgCount;
bool helpAsked;
bool versionAsked;
Text htmlPath;
Text jsonPath;
Text historyPath;
bool htmlAsked;
bool jsonAsked;
bool historyAsked;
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

// An option that names a file: "--html=page.html".
bool takeFileOption(const char* argument, const char* option, Text& path) {
    std::size_t length = std::strlen(option);
    if (std::strlen(argument) < length || std::memcmp(argument, option, length) != 0) {
        return false;
    }
    clearText(path);
    appendLiteral(path, argument + length);
    return true;
}

void noteOption(const char* argument) {
    helpAsked = helpAsked || sameWord(argument, "--help");
    versionAsked = versionAsked || sameWord(argument, "--version");
    htmlAsked = takeFileOption(argument, "--html=", htmlPath) || htmlAsked;
    jsonAsked = takeFileOption(argument, "--json=", jsonPath) || jsonAsked;
    historyAsked = takeFileOption(argument, "--history=", historyPath) || historyAsked;
}

} // namespace

namespace {

// The options that take a file, and the words that stand alone.
constexpr const char* fileOptions[] = {"--html", "--json", "--history"};
constexpr const char* wordOptions[] = {"--help", "--version"};

bool knownOption(const char* argument) {
    for (const char* option : wordOptions) {
        if (sameWord(argument, option)) {
            return true;
        }
    }
    for (const char* option : fileOptions) {
        std::size_t length = std::strlen(option);
        if (std::strncmp(argument, option, length) == 0 && argument[length] == '=') {
            return true;
        }
    }
    return false;
}

bool fileOptionWithoutFile(const char* argument) {
    for (const char* option : fileOptions) {
        if (sameWord(argument, option)) {
            return true;
        }
    }
    return false;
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
        if (fileOptionWithoutFile(argument)) {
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
    htmlAsked = false;
    jsonAsked = false;
    historyAsked = false;
    clearText(htmlPath);
    clearText(jsonPath);
    clearText(historyPath);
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
            appendLiteral(plainArgs[plainArgCount++], argument);
        }
    }
}
