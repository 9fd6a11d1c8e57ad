// The web page, the JSON document and the history that --html, --json and
// --history ask for: their reading, opening and writers.
#include "run/publish.hpp"

#include "history/history_file.hpp"
#include "history/history_turn.hpp"
#include "history/written_history.hpp"
#include "io/abort_run.hpp"
#include "io/error_line.hpp"
#include "io/output_file.hpp"
#include "io/text_file.hpp"
#include "io/transaction.hpp"
#include "io/wall_clock.hpp"
#include "publish/json_document.hpp"
#include "publish/web_page.hpp"
#include "roster/index_trailer.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"
#include "roster/standings.hpp"
#include "run/arguments.hpp"
#include "run/run_files.hpp"

#include <cerrno>

namespace {

// The run-file numbers of the published files, -1 for those not written.
constexpr RunFileKind publishedKinds[] = {RunFileKind::page, RunFileKind::document, RunFileKind::history};
struct PublishState {
    // The run-file numbers of the published files, -1 for those not written.
    int numbers[runFileKinds];
    // Set when this run replaces the history's last turn with a listing
    // that is not the one the last run read.
    bool replacingChangedTurn;
    // What the index's trailer will say of the history this run writes.
    Text historyLine;
    char rowBytes[historyRowCapacity];
};
PublishState state;

const Text noPath{};

const Text& historyPath() {
    const Text* path = pathOfRunFile(RunFileKind::history);
    return path != nullptr ? *path : noPath;
}

} // namespace

// What the history will hold once this run commits, for the index's
// trailer: its size, its fingerprint and where this turn starts.
void planHistory() {
    if (!optionAsked(RunFileKind::history) || historyTurn.turn == 0) {
        return;
    }
    Fingerprint print = historyTurn.kept;
    long long start =
        historySummary.exists ? historyTurn.keep : static_cast<long long>(sizeof historyHeader + 1);
    long long size = start;
    for (int i = 0; i < standings.count; ++i) {
        int length = formatTurnRow(state.rowBytes, standings.empires[standings.byId[i]]);
        feedFingerprint(print, reinterpret_cast<const unsigned char*>(state.rowBytes),
                        static_cast<std::size_t>(length));
        size += length;
    }
    WrittenHistory planned = {true,
                              size,
                              fingerprintValue(print),
                              historyTurn.turn,
                              start,
                              titleFingerprint(historyTurn.title.bytes, historyTurn.title.length)};
    state.historyLine = historyLineOf(planned);
}

const Text& plannedHistoryLine() {
    return state.historyLine;
}

void resetPublishState() {
    for (int& number : state.numbers) {
        number = -1;
    }
    state.replacingChangedTurn = false;
    clearText(state.historyLine);
}

namespace {

// The path of a published file this run writes, or an empty one.
Text writtenPath(RunFileKind kind) {
    const Text* path = pathOfRunFile(kind);
    bool written = optionAsked(kind) && (kind != RunFileKind::history || historyTurn.turn > 0);
    return written && path != nullptr ? *path : noPath;
}

bool writePublishedPage(TextFile& file) {
    PublishedPaths paths{writtenPath(RunFileKind::page), writtenPath(RunFileKind::document),
                         writtenPath(RunFileKind::history)};
    return writeWebPage(file, historyPath(), paths, timeOfGeneration());
}

bool writePublishedDocument(TextFile& file) {
    writeJsonDocument(file);
    return true;
}

bool writePublishedHistory(TextFile& file) {
    const Text& path = historyPath();
    if (historySummary.exists) {
        if (!keepHistory(path, historyTurn.keep, file)) {
            int code = takeIoFailure();
            abortRun("Error in reading ", path, "", failureReason(path, code == 0 ? EIO : code));
        }
    } else {
        writeLiteral(file, historyHeader);
        writeLineEnd(file);
    }
    for (int i = 0; i < standings.count; ++i) {
        writeBytes(file, state.rowBytes, formatTurnRow(state.rowBytes, standings.empires[standings.byId[i]]));
    }
    return true;
}

// Writes the published file of that kind whole; false when the history
// changed while the run read it.
bool writePublished(RunFileKind kind, TextFile& file) {
    switch (kind) {
    case RunFileKind::page:
        return writePublishedPage(file);
    case RunFileKind::document:
        return writePublishedDocument(file);
    case RunFileKind::history:
        return writePublishedHistory(file);
    case RunFileKind::index:
    case RunFileKind::listing:
    case RunFileKind::config:
    case RunFileKind::plainReport:
    case RunFileKind::ansiReport:
    case RunFileKind::indexLock:
    case RunFileKind::historyLock:
        break;
    }
    return true;
}

} // namespace

void readHistory() {
    if (!optionAsked(RunFileKind::history)) {
        return;
    }
    const Text& path = historyPath();
    if (const Text* sameAs = sameFileAs(RunFileKind::history)) {
        abortSameFile(outputRow(RunFileKind::history)->lead, path, *sameAs);
    }
    loadHistory(path);
    settleHistoryTurn(listingTitle);
    ListingFingerprint listing = listingFingerprint();
    state.replacingChangedTurn = historyTurn.turn > 0 && historyTurn.turn == historySummary.lastTurn &&
                                 listing.known && lastListingDiffers(listing.value);
}

void warnAboutReplacedTurn() {
    if (!state.replacingChangedTurn) {
        return;
    }
    Text rest = textOf("turn ");
    appendNumber(rest, historyTurn.turn, 0);
    appendLiteral(rest, " replaced: the listing changed but its title did not");
    Text line = textOf("warning: ");
    appendText(line, joinReason(historyPath(), rest));
    writeErrorLine(line.bytes, line.length);
}

void openPublishedFiles() {
    for (RunFileKind kind : publishedKinds) {
        // A listing without a title adds nothing to the history: it stays as it is.
        bool adding = kind != RunFileKind::history || historyTurn.turn > 0;
        state.numbers[static_cast<int>(kind)] = optionAsked(kind) && adding ? beginRunOutput(kind) : -1;
    }
}

void writePublishedFiles() {
    for (RunFileKind kind : publishedKinds) {
        int number = state.numbers[static_cast<int>(kind)];
        if (number < 0) {
            continue;
        }
        if (!writePublished(kind, stagedFile(number))) {
            abortRun("Error in reading ", historyPath(), "",
                     joinReason(historyPath(), "changed while the run read it"));
        }
        finishOutput(number, *pathOfRunFile(kind));
    }
}
