// Sorts the command-line words into switches and plain arguments, and
// notes the options the program answers without a run.
#pragma once

#include "state/run_file_kind.hpp"
#include "support/limits.hpp"
#include "support/text.hpp"

#include <cstdint>

// The FILE of each file option given ("--html=FILE" ...), the last of each
// counting, by the kind of file it names.
struct FileOptions {
    Text paths[runFileKinds];
};

// The counts and marks lead, the plain arguments follow, whose first (the
// configuration) every run reads: a run's command line touches a page of
// its 27 KB, and a page or two more when it gives file options.
struct CommandLine {
    // The file options given, by kind; their FILEs are in fileOptions.
    bool fileOptionAsked[runFileKinds];
    std::uint8_t switchCount;
    std::uint8_t plainArgCount;
    // "--help" and "--version" as whole words anywhere on the command line,
    // past the 30 collected words too.
    bool helpAsked;
    bool versionAsked;
    // "--check" likewise: the whole run, every file written and synced,
    // then removed instead of committed.
    bool checkAsked;
    // "--undo": the last run's change put back instead of a run.
    bool undoAsked;
    // "--site-url=URL" was given (siteUrl below holds it).
    bool siteUrlAsked;
    // How many of forgetNames below hold a name.
    int forgetCount;
    // Why unusedPathWord below was taken for a switch.
    int unusedPathFailure;
    // Places 0 to count - 1 hold the arguments in command-line order; every
    // other place holds the empty text. Switches are stored without their
    // leading "/" or "-" and upper-cased; plain arguments are stored
    // unchanged.
    Text plainArgs[maxArguments];
    FileOptions fileOptions;
    // The first word beginning with "/" that was taken for a switch because
    // nothing but a folder, or nothing at all, exists at that path, with
    // the reason; empty when there was none.
    Text unusedPathWord;
    // "--site-url=URL", the last one given, as typed: the address the site
    // is served at.
    Text siteUrl;
    Text switches[maxArguments];
    // The empires "--forget=NAME" names, in command-line order.
    Text forgetNames[maxArguments];
};

// The FILE of the option of that kind, or nullptr when it was not given.
const Text* fileOptionPath(const CommandLine& commandLine, RunFileKind kind);
bool optionAsked(const CommandLine& commandLine, RunFileKind kind);

// A word beginning with "/" names the configuration file when something
// that is not a folder exists at that path; otherwise it is a switch, as is
// every word beginning with "-". Arguments past the 30th of either kind
// are ignored.
// Fills an empty command line in place: an overlong path is marked where
// it is kept.
void collectArguments(CommandLine& commandLine);

// Names on standard error, one line each, every word beginning with "--"
// that is no option of the program ("--htm=a.html"), and the file options
// given without "=FILE"; the run goes on as before.
void warnAboutUnknownOptions();
