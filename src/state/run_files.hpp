// The run's files: every kind for the same-file rule, and a table of those
// the run writes, each with whether it is synced, the files it must never
// be the same file as, the line that opens its failures, and its writer.
// Opening, the same-file checks and finishing are driven by it: a new
// output format is one row, its writer and its option (options.hpp).
#pragma once

#include "io/file/text_file.hpp"
#include "state/run_file_kind.hpp"
#include "state/run_state.hpp"
#include "support/text.hpp"

#include <cstdint>

struct RunFileRow {
    RunFileKind kind;
    // What a failure to create or write it opens with.
    const char* lead;
    bool durable;
    // The kinds it must not be the same file as, as bits (1 << kind).
    std::uint16_t partners;
};

// The row of a file the run writes; nullptr for the inputs and the locks.
const RunFileRow* outputRow(RunFileKind kind);

// The path of the run's file of that kind: as configured or typed, an
// option's FILE, a lock's; nullptr when the run has none (an option not
// given, a lock not taken or not yet identified).
const Text* pathOfRunFile(const RunState& run, RunFileKind kind);

// Identifies every file of the run but the configuration (which its
// reading identified), once the locks are taken: none of them changes
// before the commit, so what is learnt here holds for every check.
void identifyRunFiles(RunState& run);
// The path of the first of the file's partners that is the same file as
// it, or nullptr.
const Text* sameFileAs(const RunState& run, RunFileKind kind);

// Begins the file of that kind through the transaction, after its
// same-file check; ends the run, with the file's lead, when either fails.
// A file that is durable here (or always) is synced and renamed with the
// durable files, after the others.
int beginRunOutput(RunState& run, RunFileKind kind, bool durable = false);
