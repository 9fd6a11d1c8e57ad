// Sorts the command-line words into switches and plain arguments.
#include "run/arguments.hpp"

#include "io/error_line.hpp"
#include "io/paths.hpp"
#include "io/process_start.hpp"
#include "run/options.hpp"

#include <cerrno>
#include <cstring>

// Sorts the command line in one pass, each word going to the switches or to the plain arguments
// while the options among them are noted on the side. The results stay in variables of the whole
// program, so they hold what the latest call of collectArguments found, and a further call starts
// them afresh. The paths of file options are kept privately and reached by kind. The warning about
// unknown options reads the command line again by itself and uses none of the collected state.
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

// Both arrays are indexed by the number of the kind. The flag is separate from the path, so
// whether an option was given never has to be judged from its text.
struct FileOptions {
    Text paths[runFileKinds];
    bool asked[runFileKinds];
};
FileOptions fileOptions;

void takeFileOption(RunFileKind kind, const char* path) {
    Text& taken = fileOptions.paths[static_cast<int>(kind)];
    // Appending adds to what the text holds, so it is emptied first: of "--html=a --html=b" only
    // "b" remains.
    clearText(taken);
    appendLiteral(taken, path);
    // Measured on the raw word, not on the stored text: a path of exactly maxText bytes passes,
    // one byte more gets it marked.
    if (std::strlen(path) > static_cast<std::size_t>(maxText)) {
        markOverlongPath(taken);
    }
    fileOptions.asked[static_cast<int>(kind)] = true;
}

} // namespace

// The pointer leads into the shared state, so the text behind it changes with the next
// collectArguments.
const Text* fileOptionPath(RunFileKind kind) {
    return optionAsked(kind) ? &fileOptions.paths[static_cast<int>(kind)] : nullptr;
}

bool optionAsked(RunFileKind kind) {
    return fileOptions.asked[static_cast<int>(kind)];
}

namespace {

// An absolute path to something that is not a folder names a file; any
// other word beginning with "/" stays a switch, as it always was.
bool namesFile(const char* argument) {
    int failure = fileAtPathFailure(argument);
    if (failure == 0) {
        return true;
    }
    // Only a word with a second slash is remembered as a likely path: "/tmp/none" is, "/q" is not.
    // The length test keeps the first such word and its failure.
    if (unusedPathWord.length == 0 && std::memchr(argument + 1, '/', std::strlen(argument + 1)) != nullptr) {
        appendLiteral(unusedPathWord, argument);
        unusedPathFailure = failure;
    }
    return false;
}

void noteOption(const char* argument) {
    const OptionRow* option = optionOf(argument);
    if (option == nullptr) {
        return;
    }
    switch (option->kind) {
    case OptionKind::file:
        // Skips the option word and its "=": in "--html=a.html" the path starts at offset 7.
        takeFileOption(option->file, argument + std::strlen(option->word) + 1);
        break;
    case OptionKind::check:
        checkAsked = true;
        break;
    case OptionKind::help:
        helpAsked = true;
        break;
    case OptionKind::version:
        versionAsked = true;
        break;
    }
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
        // The tests run left to right, so an empty word or a lone "-" is not read past its end. A
        // bare "--" is passed over without a warning.
        if (argument[0] != '-' || argument[1] != '-' || argument[2] == '\0' ||
            optionOf(argument) != nullptr) {
            continue;
        }
        if (fileOptionWithoutFile(argument) != nullptr) {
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
    fileOptions = {};
    clearText(unusedPathWord);
    unusedPathFailure = 0;
    for (int index = 1; index <= commandArgumentCount(); ++index) {
        const char* argument = commandArgument(index);
        // Done before the word is filed and whether or not a place is left for it, so an option
        // behind a full array still counts.
        noteOption(argument);
        // The disk is asked only about words beginning with "/". The call may also record the word
        // for the usage hint.
        bool isSwitch = argument[0] == '-' || (argument[0] == '/' && !namesFile(argument));
        if (isSwitch) {
            if (switchCount < maxArguments) {
                Text& stored = switches[switchCount++];
                // Only one leading character is dropped, so "--check" is stored as "-CHECK". The
                // path of a file option was taken from the raw word and keeps its case.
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
