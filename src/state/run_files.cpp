// The run's files in one table.
#include "state/run_files.hpp"

#include "io/lock/run_lock.hpp"
#include "io/path/file_identity.hpp"
#include "io/proc/output_file.hpp"

#include <cstring>
#include <initializer_list>

namespace {

constexpr std::uint16_t bit(RunFileKind kind) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(kind));
}

constexpr std::uint16_t inputs = bit(RunFileKind::listing) | bit(RunFileKind::config);
constexpr std::uint16_t locks = bit(RunFileKind::indexLock) | bit(RunFileKind::historyLock);
constexpr std::uint16_t reports = bit(RunFileKind::plainReport) | bit(RunFileKind::ansiReport);
constexpr std::uint16_t published = bit(RunFileKind::page) | bit(RunFileKind::document) |
                                    bit(RunFileKind::post) | bit(RunFileKind::discord) |
                                    bit(RunFileKind::slack);
constexpr std::uint16_t everyOutput = bit(RunFileKind::index) | inputs | reports | published |
                                      bit(RunFileKind::history) | locks | bit(RunFileKind::undo);

// The files the run writes; the inputs and the locks are never written.
// The index is written before the reports are opened, so it is not asked
// about them; the reports are opened before the published files, so they
// are not asked about those.
constexpr RunFileRow outputs[] = {
    {
        .kind = RunFileKind::index,
        .lead = "Error writing ",
        .durable = true,
        .partners = inputs | bit(RunFileKind::history) | bit(RunFileKind::historyLock),
    },
    {
        .kind = RunFileKind::undo,
        .lead = "Error writing ",
        // Not synced: a record lost in a crash only leaves nothing to undo,
        // and one that no longer matches the index is refused.
        .durable = false,
        .partners = everyOutput & ~reports & ~published & ~bit(RunFileKind::undo),
    },
    {
        .kind = RunFileKind::plainReport,
        .lead = "Error opening ",
        .durable = false,
        .partners = everyOutput & ~published & ~bit(RunFileKind::plainReport),
    },
    {
        .kind = RunFileKind::ansiReport,
        .lead = "Error opening ",
        .durable = false,
        .partners = everyOutput & ~published & ~bit(RunFileKind::ansiReport),
    },
    {
        .kind = RunFileKind::page,
        .lead = "Error opening ",
        .durable = false,
        .partners = everyOutput & ~bit(RunFileKind::page),
    },
    {
        .kind = RunFileKind::document,
        .lead = "Error opening ",
        .durable = false,
        .partners = everyOutput & ~bit(RunFileKind::document),
    },
    {
        .kind = RunFileKind::post,
        .lead = "Error opening ",
        .durable = false,
        .partners = everyOutput & ~bit(RunFileKind::post),
    },
    {
        .kind = RunFileKind::discord,
        .lead = "Error opening ",
        .durable = false,
        .partners = everyOutput & ~bit(RunFileKind::discord),
    },
    {
        .kind = RunFileKind::slack,
        .lead = "Error opening ",
        .durable = false,
        .partners = everyOutput & ~bit(RunFileKind::slack),
    },
    {
        .kind = RunFileKind::history,
        .lead = "Error opening ",
        .durable = true,
        .partners = everyOutput & ~bit(RunFileKind::history),
    },
};

int at(RunFileKind kind) {
    return static_cast<int>(kind);
}

// The place of a lock file's text in the run's files: the index's first.
int lockTextOf(RunFileKind kind) {
    return kind == RunFileKind::indexLock ? 0 : 1;
}

// The inputs the run reads once it knows its files: the index and the
// history (which --undo reads too), and the listing (which it does not).
// They are known by the handle they are read through.
bool readNext(const RunState& run, RunFileKind kind) {
    return kind == RunFileKind::index || kind == RunFileKind::history ||
           (kind == RunFileKind::listing && !run.commandLine.undoAsked);
}

} // namespace

const RunFileRow* outputRow(RunFileKind kind) {
    for (const RunFileRow& row : outputs) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

const Text* pathOfRunFile(const RunState& run, RunFileKind kind) {
    const RankConfig& rankConfig = run.rankConfig;
    switch (kind) {
    case RunFileKind::index:
        return &rankConfig.indexPath;
    case RunFileKind::listing:
        return &rankConfig.listingPath;
    case RunFileKind::config:
        return &run.commandLine.plainArgs[0];
    case RunFileKind::plainReport:
        return &rankConfig.plainReportPath;
    case RunFileKind::ansiReport:
        return &rankConfig.ansiReportPath;
    case RunFileKind::indexLock:
    case RunFileKind::historyLock: {
        const Text& text = run.files.lockTexts[lockTextOf(kind)];
        return text.length > 0 ? &text : nullptr;
    }
    case RunFileKind::page:
    case RunFileKind::document:
    case RunFileKind::history:
    case RunFileKind::site:
    case RunFileKind::post:
    case RunFileKind::discord:
    case RunFileKind::slack:
        return fileOptionPath(run.commandLine, kind);
    case RunFileKind::undo:
        return run.files.undoPath.length > 0 ? &run.files.undoPath : nullptr;
    }
    return nullptr;
}

void identifyRunFiles(RunState& run) {
    RunFiles& files = run.files;
    for (LockedFile lock : {LockedFile::index, LockedFile::history}) {
        RunFileKind kind = lock == LockedFile::index ? RunFileKind::indexLock : RunFileKind::historyLock;
        files.lockTexts[lockTextOf(kind)] = textOf(lockPath(run.locks, lock));
    }
    for (int kind = 0; kind < runFileKinds; ++kind) {
        auto which = static_cast<RunFileKind>(kind);
        // The configuration is known already, by the handle it was read
        // through.
        if (which == RunFileKind::config) {
            continue;
        }
        files.identities[kind].comparable = false;
        const Text* path = pathOfRunFile(run, which);
        // An empty path names no file, so it is the same as none. A lock is
        // the file the run holds, as its descriptor tells.
        if (which == RunFileKind::indexLock || which == RunFileKind::historyLock) {
            LockedFile lock = which == RunFileKind::indexLock ? LockedFile::index : LockedFile::history;
            files.identities[kind] = lockIdentity(run.locks, lock);
        } else if (path != nullptr && path->length > 0) {
            identifyFile(files.identities[kind], *path, readNext(run, which));
        }
    }
}

const Text* sameFileAs(const RunState& run, RunFileKind kind) {
    const RunFiles& files = run.files;
    const RunFileRow* row = outputRow(kind);
    std::uint16_t partners = row != nullptr ? row->partners : 0;
    for (int other = 0; other < runFileKinds; ++other) {
        if ((partners & (1u << other)) != 0 &&
            sameFile(files.identities[at(kind)], files.identities[other])) {
            return pathOfRunFile(run, static_cast<RunFileKind>(other));
        }
    }
    return nullptr;
}

int beginRunOutput(RunState& run, RunFileKind kind, bool durable) {
    const RunFileRow& row = *outputRow(kind);
    return beginOutput(run.transaction, *pathOfRunFile(run, kind), row.durable || durable, row.lead,
                       sameFileAs(run, kind));
}
