// The run's files in one table: each file's option word (for the files an
// option names), whether it is synced, the files it must never be the same
// file as, the line that opens its failures, and its writer. Opening, the
// same-file checks, finishing and the help's option lines are driven by it:
// a new output format is one row and its writer.
#pragma once

#include "io/text_file.hpp"
#include "support/text.hpp"

#include <cstdint>

// In the order the same-file checks ask them.
enum class RunFileKind : std::uint8_t {
    index,
    listing,
    config,
    plainReport,
    ansiReport,
    page,
    document,
    history,
    indexLock,
    historyLock,
};
inline constexpr int runFileKinds = 10;

struct RunFileRow {
    // "--html" for a file that "--html=FILE" names; nullptr for the files
    // the configuration, the command line or the locks name.
    const char* option;
    // The option's line in --help, after its word.
    const char* help;
    // What a failure to create or write it opens with.
    const char* lead;
    bool durable;
    // The kinds it must not be the same file as, as bits (1 << kind).
    std::uint16_t partners;
    // Writes a file an option asks for; false when an input changed while
    // the run read it. nullptr for the files the run sequence writes.
    bool (*write)(TextFile& file);
};

const RunFileRow& runFileRow(RunFileKind kind);

// The path of the run's file of that kind: as configured or typed, an
// option's FILE, a lock's; nullptr when the run has none (an option not
// given, a lock not taken).
const Text* pathOfRunFile(RunFileKind kind);

// Takes a command-line word that is a file option ("--html=page.html"),
// the last of each counting; false for any other word.
bool takeFileOption(const char* argument);
// Whether the word is a file option with "=FILE", the FILE empty or not.
bool isFileOptionWord(const char* argument);
// Whether the word is a file option's word without "=FILE" ("--html").
bool isFileOptionWithoutFile(const char* argument);
bool optionAsked(RunFileKind kind);
// Forgets every file option and identity: the state of a new run.
void forgetFileOptions();

// The help's lines for the file options, in the table's order.
void writeFileOptionHelp();

// Identifies every file of the run, once the locks are taken: none of them
// changes before the commit, so what is learnt here holds for every check.
void identifyRunFiles();
// The path of the first of the file's partners that is the same file as
// it, or nullptr.
const Text* sameFileAs(RunFileKind kind);

// Begins the file of that kind through the transaction, after its
// same-file check; ends the run, with the file's lead, when either fails.
int beginRunOutput(RunFileKind kind);
