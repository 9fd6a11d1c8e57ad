// The program's options in one table: each word, what value it takes,
// its line in --help and what it does. Parsing, --help, the warning for an
// unknown option and the names of empty paths all read it.
#pragma once

#include "state/run_file_kind.hpp"

#include <cstdint>

enum class OptionKind : std::uint8_t { file, address, forget, undo, check, help, version };

struct OptionRow {
    const char* word;
    // What follows the word and "=" ("FILE", "NAME"), or nullptr for none.
    const char* value;
    // "--html=FILE": the file the option names is of this kind.
    RunFileKind file;
    // The option's line in --help, after its word (and "=FILE").
    const char* help;
    OptionKind kind;
};

inline constexpr OptionRow optionTable[] = {
    {"--html", "FILE", RunFileKind::page, "also write the rankings as a web page to FILE", OptionKind::file},
    {"--json", "FILE", RunFileKind::document, "also write the rankings as a JSON document to FILE",
     OptionKind::file},
    {"--post", "FILE", RunFileKind::post, "also write the turn as a chat post in Markdown to FILE",
     OptionKind::file},
    {"--discord", "FILE", RunFileKind::discord, "also write the turn as a Discord webhook body to FILE",
     OptionKind::file},
    {"--slack", "FILE", RunFileKind::slack, "also write the turn as a Slack webhook body to FILE",
     OptionKind::file},
    {"--history", "FILE", RunFileKind::history, "add this turn to the CSV history in FILE (and chart it)",
     OptionKind::file},
    {"--site", "DIR", RunFileKind::site,
     "also write a site for the players into the folder DIR:\n"
     "                  turn pages, empire pages, feeds (needs --history)",
     OptionKind::file},
    {"--site-url", "URL", RunFileKind::site,
     "the address the site is served at (http:// or https://),\n"
     "                  which makes the feeds' links absolute, as readers need",
     OptionKind::address},
    {"--forget", "NAME", RunFileKind::index,
     "drop the empire NAME from the index before the listing\n"
     "                  is merged (may be given more than once)",
     OptionKind::forget},
    {"--undo", nullptr, RunFileKind::index,
     "put the index and the history back as they were before\n"
     "                  the last run that changed them (one step)",
     OptionKind::undo},
    {"--check", nullptr, RunFileKind::index,
     "do the whole run, every file written and synced, then\n"
     "                  remove them instead of replacing the old ones",
     OptionKind::check},
    {"--help", nullptr, RunFileKind::index, "print this help and exit", OptionKind::help},
    {"--version", nullptr, RunFileKind::index, "print the version and exit", OptionKind::version},
};

// Whether the option names a file of the run (and which, in file).
inline bool takesFile(const OptionRow& row) {
    return row.kind == OptionKind::file;
}

// The row of the option the word gives ("--check", "--html=page.html"), or
// nullptr.
const OptionRow* optionOf(const char* argument);
// The row of an option given without its "=FILE" or "=NAME" ("--html"),
// or nullptr.
const OptionRow* optionWithoutValue(const char* argument);
// The row of the option that names files of that kind, or nullptr.
const OptionRow* optionFor(RunFileKind kind);
