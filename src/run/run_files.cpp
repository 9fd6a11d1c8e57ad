// The run's files in one table.
#include "run/run_files.hpp"

#include "config/rank_config.hpp"
#include "io/console.hpp"
#include "io/file_identity.hpp"
#include "io/output_file.hpp"
#include "io/run_lock.hpp"
#include "run/arguments.hpp"
#include "run/publish.hpp"

#include <cstring>

namespace {

// Keeps what the program knows of each file it handles in a table indexed by kind, and answers
// from it: which word names a file, which path it has, and which other files it must not share.
// Paths come from the configuration, the command line, the locks or the options taken here. Once
// they are all known, identifyRunFiles records an identity for each, and the checks for shared
// files compare those records. Opening an output joins its path, its row and that check, so
// identification has to come first.
constexpr std::uint16_t bit(RunFileKind kind) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(kind));
}

// A set has one bit for each kind, at the kind's number. With the index at 0, the listing at 1 and
// the configuration at 2, this set is 2 + 4 = 6. Sixteen bits leave room for kinds 0 to 15.
constexpr std::uint16_t inputs = bit(RunFileKind::listing) | bit(RunFileKind::config);
constexpr std::uint16_t locks = bit(RunFileKind::indexLock) | bit(RunFileKind::historyLock);
constexpr std::uint16_t reports = bit(RunFileKind::plainReport) | bit(RunFileKind::ansiReport);
constexpr std::uint16_t published = bit(RunFileKind::page) | bit(RunFileKind::document);
// Holds all ten kinds of the table, the inputs and locks among them, since an output must not fall
// on those either. A row takes its own bit out, or the file would clash with itself.
constexpr std::uint16_t everyOutput =
    bit(RunFileKind::index) | inputs | reports | published | bit(RunFileKind::history) | locks;

// In the order of RunFileKind.
constexpr RunFileRow table[runFileKinds] = {
    // The index is written before the reports are opened, so it is not
    // asked about them.
    {.option = nullptr,
     .help = nullptr,
     .lead = "Error writing ",
     .durable = true,
     .partners = inputs | bit(RunFileKind::history) | bit(RunFileKind::historyLock),
     .write = nullptr},
    // The listing and the configuration are read, never written.
    {.option = nullptr, .help = nullptr, .lead = nullptr, .durable = false, .partners = 0, .write = nullptr},
    {.option = nullptr, .help = nullptr, .lead = nullptr, .durable = false, .partners = 0, .write = nullptr},
    // The reports are opened before the published files, so they are not
    // asked about them.
    {.option = nullptr,
     .help = nullptr,
     .lead = "Error opening ",
     .durable = false,
     .partners = everyOutput & ~published & ~bit(RunFileKind::plainReport),
     .write = nullptr},
    {.option = nullptr,
     .help = nullptr,
     .lead = "Error opening ",
     .durable = false,
     .partners = everyOutput & ~published & ~bit(RunFileKind::ansiReport),
     .write = nullptr},
    {.option = "--html",
     .help = "also write the rankings as a web page to FILE",
     .lead = "Error opening ",
     .durable = false,
     .partners = everyOutput & ~bit(RunFileKind::page),
     .write = writePublishedPage},
    {.option = "--json",
     .help = "also write the rankings as a JSON document to FILE",
     .lead = "Error opening ",
     .durable = false,
     .partners = everyOutput & ~bit(RunFileKind::document),
     .write = writePublishedDocument},
    {.option = "--history",
     .help = "add this turn to the CSV history in FILE (and chart it)",
     .lead = "Error opening ",
     .durable = true,
     .partners = everyOutput & ~bit(RunFileKind::history),
     .write = writePublishedHistory},
    // The locks: taken by the run, never written.
    {.option = nullptr, .help = nullptr, .lead = nullptr, .durable = false, .partners = 0, .write = nullptr},
    {.option = nullptr, .help = nullptr, .lead = nullptr, .durable = false, .partners = 0, .write = nullptr},
};

int at(RunFileKind kind) {
    return static_cast<int>(kind);
}

// One place for each kind in every array. The lock texts are kept here so that lockText can return
// a pointer that outlives the call.
struct RunFilesState {
    // The FILE of each option given, and whether it was.
    Text optionPaths[runFileKinds];
    // "--html=" sets this while the path stays empty, so an option given without a name differs
    // from one not given.
    bool asked[runFileKinds];
    // Filled by identifyRunFiles and not renewed when a path changes later.
    FileIdentity identities[runFileKinds];
    // The lock files' paths as texts, for the messages.
    Text lockTexts[runFileKinds];
};
RunFilesState files;

const Text* lockText(RunFileKind kind, LockedFile lock) {
    Text& text = files.lockTexts[at(kind)];
    // Made anew from the lock's path at each call, which also changes the text behind a pointer
    // returned earlier for that kind. An empty path gives nullptr.
    text = textOf(lockPath(lock));
    return text.length > 0 ? &text : nullptr;
}

// The kind of the file option the word gives ("--html=..."), or -1.
int fileOptionOf(const char* argument) {
    for (int kind = 0; kind < runFileKinds; ++kind) {
        const char* option = table[kind].option;
        std::size_t length = option == nullptr ? 0 : std::strlen(option);
        // The character behind the name is looked at only once the name has matched, so it lies
        // within the word. "--html=a" fits; "--html" and "--htmlx=a" do not.
        if (option != nullptr && std::strncmp(argument, option, length) == 0 && argument[length] == '=') {
            return kind;
        }
    }
    return -1;
}

} // namespace

const RunFileRow& runFileRow(RunFileKind kind) {
    return table[at(kind)];
}

const Text* pathOfRunFile(RunFileKind kind) {
    switch (kind) {
    case RunFileKind::index:
        return &rankConfig.indexPath;
    case RunFileKind::listing:
        return &rankConfig.listingPath;
    case RunFileKind::config:
        // The configuration file is the first plain argument, so collectArguments must have run.
        return &plainArgs[0];
    case RunFileKind::plainReport:
        return &rankConfig.plainReportPath;
    case RunFileKind::ansiReport:
        return &rankConfig.ansiReportPath;
    case RunFileKind::indexLock:
        return lockText(kind, LockedFile::index);
    case RunFileKind::historyLock:
        return lockText(kind, LockedFile::history);
    // What remains are mainly the files named by options, which have a path only once their option
    // was taken.
    default:
        return files.asked[at(kind)] ? &files.optionPaths[at(kind)] : nullptr;
    }
}

// Tells the caller whether the word was a file option. A repeated option replaces the earlier
// path, as the text is cleared before it is filled.
bool takeFileOption(const char* argument) {
    int kind = fileOptionOf(argument);
    if (kind < 0) {
        return false;
    }
    clearText(files.optionPaths[kind]);
    const char* path = argument + std::strlen(table[kind].option) + 1;
    appendLiteral(files.optionPaths[kind], path);
    // The raw word is measured, because the stored text cannot show how much longer the path was.
    if (std::strlen(path) > static_cast<std::size_t>(maxText)) {
        markOverlongPath(files.optionPaths[kind]);
    }
    files.asked[kind] = true;
    return true;
}

bool isFileOptionWord(const char* argument) {
    return fileOptionOf(argument) >= 0;
}

bool isFileOptionWithoutFile(const char* argument) {
    for (const RunFileRow& row : table) {
        // The whole word must match: "--html" does, while "--html=" counts as an option with an
        // empty path and is left to fileOptionOf.
        if (row.option != nullptr && std::strcmp(argument, row.option) == 0) {
            return true;
        }
    }
    return false;
}

bool optionAsked(RunFileKind kind) {
    return files.asked[at(kind)];
}

void forgetFileOptions() {
    // Also drops the identities and the lock texts, so identifyRunFiles has to run again before
    // files are compared.
    files = {};
}

void writeFileOptionHelp() {
    // The two leading blanks count too: "  --json=FILE" has 13 characters and gets 5 more, "
    // --history=FILE" has 16 and gets 2.
    constexpr int wordWidth = 18;
    for (const RunFileRow& row : table) {
        if (row.option == nullptr) {
            continue;
        }
        Text line = textOf("  ");
        appendLiteral(line, row.option);
        appendLiteral(line, "=FILE");
        while (line.length < wordWidth) {
            appendChar(line, ' ');
        }
        appendLiteral(line, row.help);
        consoleWriteText(line);
        consoleWriteLiteral("\n");
    }
}

void identifyRunFiles() {
    for (int kind = 0; kind < runFileKinds; ++kind) {
        // Cleared before the path is looked at, so a kind without one does not keep an identity
        // from an earlier call.
        files.identities[kind].comparable = false;
        auto which = static_cast<RunFileKind>(kind);
        const Text* path = pathOfRunFile(which);
        // An empty path names no file, so it is the same as none. A lock's
        // path is taken whole, however long.
        if (which == RunFileKind::indexLock || which == RunFileKind::historyLock) {
            LockedFile lock = which == RunFileKind::indexLock ? LockedFile::index : LockedFile::history;
            if (path != nullptr) {
                // Uses the lock's own path, not the text made for messages.
                identifyPath(files.identities[kind], lockPath(lock));
            }
        } else if (path != nullptr && path->length > 0) {
            identifyFile(files.identities[kind], *path);
        }
    }
}

const Text* sameFileAs(RunFileKind kind) {
    // The question has a direction: the index is not asked about the reports, but the reports are
    // asked about the index. A clash is thus found by the file that is opened later.
    std::uint16_t partners = table[at(kind)].partners;
    for (int other = 0; other < runFileKinds; ++other) {
        // Kinds are tried in ascending order, so with several matches the one with the lowest
        // number is named.
        if ((partners & (1u << other)) != 0 &&
            sameFile(files.identities[at(kind)], files.identities[other])) {
            return pathOfRunFile(static_cast<RunFileKind>(other));
        }
    }
    return nullptr;
}

// The path is used without a null test, so an option's file may be opened only when optionAsked is
// true for it. The kinds that are only read or locked have no lead and are not meant for this
// call.
int beginRunOutput(RunFileKind kind) {
    const RunFileRow& row = table[at(kind)];
    // The clash, or nullptr when there is none, is handed on with the path instead of being judged
    // here.
    return beginOutput(*pathOfRunFile(kind), row.durable, row.lead, sameFileAs(kind));
}
