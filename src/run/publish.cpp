// The web page, the JSON document and the history that --html, --json and
// --history ask for: their reading, opening and writers.
#include "run/publish.hpp"

#include "chart/turn_archive.hpp"
#include "history/history_file.hpp"
#include "history/history_turn.hpp"
#include "history/written_history.hpp"
#include "io/file/text_file.hpp"
#include "io/proc/abort_run.hpp"
#include "io/proc/output_file.hpp"
#include "io/proc/wall_clock.hpp"
#include "io/stage/transaction.hpp"
#include "page/chat_post.hpp"
#include "page/json_document.hpp"
#include "page/web_page.hpp"
#include "roster/index_trailer.hpp"
#include "site/site.hpp"
#include "state/run_files.hpp"
#include "support/game_turn.hpp"

#include <cerrno>

namespace {

// Carries the optional outputs of a run through their stages, with the run's state passed from one
// to the next. The history is read first, which settles the turn; the plan, the opening and the
// writing all depend on that turn. Opening leaves an output number for each kind, and writing goes
// by those numbers alone. Both loops follow the order of this list, in which the history comes
// last.
constexpr RunFileKind publishedKinds[] = {RunFileKind::page,    RunFileKind::document, RunFileKind::post,
                                          RunFileKind::discord, RunFileKind::slack,    RunFileKind::history};

// Lives as long as the program, so historyPath can return a reference to it when there is no path.
const Text noPath{};

const Text& historyPath(const RunState& run) {
    const Text* path = pathOfRunFile(run, RunFileKind::history);
    return path != nullptr ? *path : noPath;
}

bool historyAsked(const RunState& run) {
    return optionAsked(run.commandLine, RunFileKind::history);
}

} // namespace

// Works out the coming file without writing it, by formatting the same rows in memory. Turn 0
// means that the listing adds nothing, and the result is then the empty one.
WrittenHistory planHistory(const RunState& run) {
    const HistoryTurn& turn = run.history.turn;
    if (!historyAsked(run) || turn.turn == 0) {
        return WrittenHistory{};
    }
    const Standings& standings = run.standings;
    // Continues from a copy of the fingerprint of the bytes that stay, so the old part need not be
    // read again and the run's own value is unchanged.
    Fingerprint print = turn.kept;
    // Where this turn's first row begins: behind the bytes kept of an existing history, or behind
    // the header of a new one.
    long long start =
        run.history.summary.exists ? turn.keep : static_cast<long long>(sizeof historyHeader + 1);
    long long size = start;
    char rowBytes[historyRowCapacity];
    // A fingerprint depends on the order of its bytes, so the rows must come in the order the
    // history holds them. The entries of byId are indexes into empires.
    for (int i = 0; i < standings.count; ++i) {
        int length = formatTurnRow(rowBytes, turn, standings.empires[standings.byId[i]]);
        feedFingerprint(print, reinterpret_cast<const unsigned char*>(rowBytes),
                        static_cast<std::size_t>(length));
        // With a start of 1000 and two rows of 40 and 42 bytes, the size ends at 1082 while the
        // start stays 1000.
        size += length;
    }
    // Filled by position, so the order here has to follow the members of WrittenHistory.
    WrittenHistory planned = {true,      size,  fingerprintValue(print),
                              turn.turn, start, titleFingerprint(turn.title.bytes, turn.title.length)};
    return planned;
}

namespace {

// The path of a published file this run writes, or an empty one.
Text writtenPath(const RunState& run, RunFileKind kind) {
    const Text* path = pathOfRunFile(run, kind);
    // Being asked for is not enough for the history: without a turn it is not opened, and the page
    // must not be told of it as written.
    bool written =
        optionAsked(run.commandLine, kind) && (kind != RunFileKind::history || run.history.turn.turn > 0);
    return written && path != nullptr ? *path : noPath;
}

PageSource pageSource(const RunState& run) {
    return {run.rankConfig, run.roster, run.standings, run.history};
}

bool writePublishedPage(const RunState& run, TextFile& file) {
    PublishedPaths paths{writtenPath(run, RunFileKind::page), writtenPath(run, RunFileKind::document),
                         writtenPath(run, RunFileKind::history)};
    // The result is passed up unchanged; false makes writePublishedFiles end the run with the
    // message about a changed history.
    return writeWebPage(file, pageSource(run), paths, timeOfGeneration());
}

bool writePublishedDocument(const RunState& run, TextFile& file) {
    writeJsonDocument(file, pageSource(run));
    return true;
}

// The chat posts link the turn's page once the site has an address.
bool writePublishedPost(const RunState& run, PostKind kind, TextFile& file) {
    Text address = turnPageAddress(run);
    // Without an address the post gets a null pointer instead of an empty text.
    writeChatPost(file, pageSource(run), kind, address.length > 0 ? &address : nullptr);
    return true;
}

bool writePublishedHistory(const RunState& run, TextFile& file) {
    // A failed copy ends the run here with its own reason, so it is not reported as a history that
    // changed.
    if (!writeRunHistory(run.history, run.standings, file)) {
        abortRun("Error in reading ", historyPath(run), "", failureReason(historyPath(run), EIO));
    }
    return true;
}

// Writes the published file of that kind whole; false when the history
// changed while the run read it.
bool writePublished(const RunState& run, RunFileKind kind, TextFile& file) {
    switch (kind) {
    case RunFileKind::page:
        return writePublishedPage(run, file);
    case RunFileKind::document:
        return writePublishedDocument(run, file);
    case RunFileKind::history:
        return writePublishedHistory(run, file);
    case RunFileKind::post:
        return writePublishedPost(run, PostKind::markdown, file);
    case RunFileKind::discord:
        return writePublishedPost(run, PostKind::discord, file);
    case RunFileKind::slack:
        return writePublishedPost(run, PostKind::slack, file);
    // These kinds are not in publishedKinds and have nothing to write here. Naming them instead of
    // using a default lets a compiler warn when a kind is added to the enumeration.
    case RunFileKind::index:
    case RunFileKind::listing:
    case RunFileKind::config:
    case RunFileKind::plainReport:
    case RunFileKind::ansiReport:
    case RunFileKind::indexLock:
    case RunFileKind::historyLock:
    case RunFileKind::undo:
    case RunFileKind::site:
        break;
    }
    return true;
}

} // namespace

void readHistory(RunState& run) {
    if (!historyAsked(run)) {
        return;
    }
    const Text& path = historyPath(run);
    // Checked before the file is read, so a history that is also another file of the run is
    // refused by name.
    if (const Text* sameAs = sameFileAs(run, RunFileKind::history)) {
        abortSameFile(outputRow(RunFileKind::history)->lead, path, *sameAs);
    }
    // The history is read once, into the archive of its turns when the page
    // or the site draws from them.
    HistoryState& history = run.history;
    // Only the page and the site need the single rows; otherwise the load gets no row callback and
    // the archive is left alone.
    bool rowsWanted =
        optionAsked(run.commandLine, RunFileKind::page) || optionAsked(run.commandLine, RunFileKind::site);
    if (rowsWanted) {
        // Has to come before the load, which hands its rows to the archive as it reads.
        startArchive();
    }
    history.summary = loadHistory(path, run.roster.trailer.historyLine,
                                  rowsWanted ? archiveHistoryRow : nullptr, nullptr, history.kept);
    // Needs the summary just loaded, and the archive in turn needs the turn settled here, so the
    // three steps cannot change places.
    history.turn = settleHistoryTurn(run.roster.listingTitle, history.summary, sameListingAsLast(run.roster));
    if (rowsWanted) {
        settleArchive(history.turn);
    }
    // With 53 as the last turn in the file, a different listing for turn 53 is a correction and
    // one for turn 54 is not. Turn 0 is ruled out first, since it means no turn.
    bool replacingChanged = history.turn.turn > 0 && history.turn.turn == history.summary.lastTurn &&
                            lastListingDiffers(run.roster);
    // Joined with the old value, so a correction noted earlier is not lost.
    run.publishing.correcting = run.publishing.correcting || replacingChanged;
}

void warnAboutCorrectedTurn(const RunState& run) {
    if (!run.publishing.correcting) {
        return;
    }
    const Text& title = run.roster.listingTitle;
    Text rest = textOf("turn ");
    // The number printed is derived from the turn and the title together, and need not equal the
    // stored turn.
    appendNumber(rest, shownTurnOf(run.history.turn.turn, title.bytes, title.length), 0);
    appendLiteral(rest, " corrected");
    warnAbout(run.rankConfig.listingPath, rest);
}

void openPublishedFiles(RunState& run) {
    // Every place is reset first, because a negative number is what tells writePublishedFiles that
    // a kind was not opened; 0 counts as opened.
    for (int& number : run.publishing.numbers) {
        number = -1;
    }
    for (RunFileKind kind : publishedKinds) {
        // A listing without a title adds nothing to the history: it stays as it is.
        bool adding = kind != RunFileKind::history || run.history.turn.turn > 0;
        if (optionAsked(run.commandLine, kind) && adding) {
            run.publishing.numbers[static_cast<int>(kind)] = beginRunOutput(run, kind);
        }
    }
}

void writePublishedFiles(RunState& run) {
    for (RunFileKind kind : publishedKinds) {
        int number = run.publishing.numbers[static_cast<int>(kind)];
        if (number < 0) {
            continue;
        }
        // Whichever file was being written, false is reported against the history, the file the
        // run was reading.
        if (!writePublished(run, kind, stagedFile(run.transaction, number))) {
            const Text& path = historyPath(run);
            abortRun("Error in reading ", path, "", joinReason(path, "changed while the run read it"));
        }
        // Reached only after the content was written whole, so an output that failed midway is not
        // finished.
        finishOutput(run.transaction, number, *pathOfRunFile(run, kind));
    }
}
