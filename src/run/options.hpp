// The program's options in one table: each word, whether it takes a file,
// its line in --help and what it does. Parsing, --help, the warning for an
// unknown option and the names of empty paths all read it.
#pragma once

#include "run/run_file_kind.hpp"

#include <cstdint>

enum class OptionKind : std::uint8_t { file, check, help, version };

struct OptionRow {
    const char* word;
    // "--html=FILE": the file the option names is of this kind.
    bool takesFile;
    RunFileKind file;
    // The option's line in --help, after its word (and "=FILE").
    const char* help;
    OptionKind kind;
};

inline constexpr OptionRow optionTable[] = {
    {"--html", true, RunFileKind::page, "also write the rankings as a web page to FILE", OptionKind::file},
    {"--json", true, RunFileKind::document, "also write the rankings as a JSON document to FILE",
     OptionKind::file},
    {"--history", true, RunFileKind::history, "add this turn to the CSV history in FILE (and chart it)",
     OptionKind::file},
    {"--check", false, RunFileKind::index,
     "do the whole run, every file written and synced, then\n"
     "                  remove them instead of replacing the old ones",
     OptionKind::check},
    {"--help", false, RunFileKind::index, "print this help and exit", OptionKind::help},
    {"--version", false, RunFileKind::index, "print the version and exit", OptionKind::version},
};

// The row of the option the word gives ("--check", "--html=page.html"), or
// nullptr.
const OptionRow* optionOf(const char* argument);
// The row of a file option given without "=FILE" ("--html"), or nullptr.
const OptionRow* fileOptionWithoutFile(const char* argument);
// The row of the option that names files of that kind, or nullptr.
const OptionRow* optionFor(RunFileKind kind);
