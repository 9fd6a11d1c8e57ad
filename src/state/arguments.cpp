// Sorts the command-line words into switches and plain arguments.
#include "state/arguments.hpp"

#include "io/file/error_line.hpp"
#include "io/path/kept_walks.hpp"
#include "io/path/paths.hpp"
#include "io/path/safe_path.hpp"
#include "io/proc/process_start.hpp"
#include "state/options.hpp"

#include <cerrno>
#include <cstring>

namespace {

void takeFileOption(CommandLine& commandLine, RunFileKind kind, const char* path) {
    Text& taken = commandLine.fileOptions.paths[static_cast<int>(kind)];
    clearText(taken);
    appendLiteral(taken, path);
    if (std::strlen(path) > static_cast<std::size_t>(maxText)) {
        markOverlongPath(taken);
    }
    commandLine.fileOptionAsked[static_cast<int>(kind)] = true;
}

} // namespace

const Text* fileOptionPath(const CommandLine& commandLine, RunFileKind kind) {
    return optionAsked(commandLine, kind) ? &commandLine.fileOptions.paths[static_cast<int>(kind)] : nullptr;
}

bool optionAsked(const CommandLine& commandLine, RunFileKind kind) {
    return commandLine.fileOptionAsked[static_cast<int>(kind)];
}

namespace {

// Why the walk of a word beginning with "/" found no file there: 0 when
// something that is not a folder is there, else EISDIR for a folder, or
// the walk's failure. The walk of the first plain argument is kept: the
// configuration is read through it.
int walkedFileFailure(const CommandLine& commandLine, const char* argument) {
    std::size_t length = std::strlen(argument);
    char path[pathCapacity];
    if (length >= sizeof path) {
        return ENAMETOOLONG;
    }
    std::memcpy(path, argument, length + 1);
    WalkedPath walked;
    int failure = walkPath(path, walked);
    if (failure == 0) {
        failure = !walked.exists ? ENOENT : walked.status.kind == FileKind::folder ? EISDIR : 0;
    }
    if (failure == 0 && commandLine.plainArgCount == 0) {
        keepEarlyWalk(argument, path, walked);
    }
    closeWalkedPath(walked);
    return failure;
}

// An absolute path to something that is not a folder names a file; any
// other word beginning with "/" stays a switch, as it always was. A path
// too long for the run, or one whose walk is refused, names a file too:
// something may be there, and opening it says why the run cannot.
bool namesFile(CommandLine& commandLine, const char* argument) {
    int failure = walkedFileFailure(commandLine, argument);
    if (failure == 0 || failure == ENAMETOOLONG || failure == foreignLinkFailure ||
        failure == unsafePathFailure || failure == changedFileFailure) {
        return true;
    }
    if (commandLine.unusedPathWord.length == 0 &&
        std::memchr(argument + 1, '/', std::strlen(argument + 1)) != nullptr) {
        appendLiteral(commandLine.unusedPathWord, argument);
        commandLine.unusedPathFailure = failure;
    }
    return false;
}

void noteOption(CommandLine& commandLine, const char* argument) {
    const OptionRow* option = optionOf(argument);
    if (option == nullptr) {
        return;
    }
    switch (option->kind) {
    case OptionKind::file:
        takeFileOption(commandLine, option->file, argument + std::strlen(option->word) + 1);
        break;
    case OptionKind::address:
        clearText(commandLine.siteUrl);
        appendLiteral(commandLine.siteUrl, argument + std::strlen(option->word) + 1);
        commandLine.siteUrlAsked = true;
        break;
    case OptionKind::forget:
        if (commandLine.forgetCount < maxArguments) {
            Text& name = commandLine.forgetNames[commandLine.forgetCount++];
            appendLiteral(name, argument + std::strlen(option->word) + 1);
        }
        break;
    case OptionKind::undo:
        commandLine.undoAsked = true;
        break;
    case OptionKind::check:
        commandLine.checkAsked = true;
        break;
    case OptionKind::help:
        commandLine.helpAsked = true;
        break;
    case OptionKind::version:
        commandLine.versionAsked = true;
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
        if (argument[0] != '-' || argument[1] != '-' || argument[2] == '\0' ||
            optionOf(argument) != nullptr) {
            continue;
        }
        if (const OptionRow* option = optionWithoutValue(argument)) {
            Text line = textOf("warning: option ");
            appendLiteral(line, argument);
            appendLiteral(line, " needs =");
            appendLiteral(line, option->value);
            appendLiteral(line, " (ignored)");
            writeErrorLine(line.bytes, line.length);
        } else {
            warn("warning: unknown option ", argument, " (ignored)");
        }
    }
}

void collectArguments(CommandLine& commandLine) {
    for (int index = 1; index <= commandArgumentCount(); ++index) {
        const char* argument = commandArgument(index);
        noteOption(commandLine, argument);
        bool isSwitch = argument[0] == '-' || (argument[0] == '/' && !namesFile(commandLine, argument));
        if (isSwitch) {
            if (commandLine.switchCount < maxArguments) {
                Text& stored = commandLine.switches[commandLine.switchCount++];
                appendLiteral(stored, argument + 1);
                upperCase(stored);
            }
        } else if (commandLine.plainArgCount < maxArguments) {
            Text& stored = commandLine.plainArgs[commandLine.plainArgCount++];
            appendLiteral(stored, argument);
            if (std::strlen(argument) > static_cast<std::size_t>(maxText)) {
                markOverlongPath(stored);
            }
        }
    }
}
