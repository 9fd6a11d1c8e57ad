// The web page, the JSON document and the history that --html, --json and
// --history ask for.
#include "run/publish.hpp"

#include "history/history_file.hpp"
#include "history/history_row.hpp"
#include "history/history_turn.hpp"
#include "io/abort_run.hpp"
#include "io/program.hpp"
#include "io/text_file.hpp"
#include "io/transaction.hpp"
#include "publish/json_document.hpp"
#include "publish/standings.hpp"
#include "publish/web_page.hpp"
#include "roster/index_trailer.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"
#include "run/arguments.hpp"
#include "run/same_file.hpp"
#include "support/code_page.hpp"

#include <cerrno>
#include <cstring>

namespace {

int htmlNumber = -1;
int jsonNumber = -1;
int historyNumber = -1;

int openPublished(const Text& path, const Text* sameAs, bool durable) {
    if (sameAs != nullptr) {
        abortSameFile("Error opening ", path, *sameAs);
    }
    int number = beginRunFile(path, durable);
    int code = takeIoFailure();
    if (code != 0) {
        abortRun("Error opening ", path, ".", failureReason(path, code));
    }
    return number;
}

void finishPublished(int number, const Text& path) {
    bool written = finishRunFile(number);
    int code = runFile(number).failureCode;
    takeIoFailure();
    if (!written) {
        abortRun("Error writing ", path, ".", failureReason(path, code));
    }
}

char rowBytes[historyRowCapacity];

// Set when this run replaces the history's last turn with a listing that
// is not the one the last run read.
bool replacingChangedTurn = false;

// One row of this turn for the empire, into rowBytes; returns its length.
int formatTurnRow(const PlayerRecord& empire) {
    HistoryField name;
    int length = empire.name.length;
    while (length > 0 && empire.name.bytes[length - 1] == ' ') {
        --length;
    }
    name.length = toShownUtf8(empire.name.bytes, length, name.bytes, historyFieldCapacity);
    return formatHistoryRow(rowBytes, historyTurn.turn, {historyTurn.title.bytes, historyTurn.title.length},
                            empire.id, {name.bytes, name.length}, empire.alive != 0, empire.planetsCurrent,
                            empire.productionCurrent);
}

// What the history will hold once this run commits, for the index's
// trailer: its size, its fingerprint and where this turn starts.
void planHistory() {
    plannedHistory = {};
    if (!historyAsked || historyTurn.turn == 0) {
        return;
    }
    Fingerprint print = historyTurn.kept;
    long long start =
        historySummary.exists ? historyTurn.keep : static_cast<long long>(sizeof historyHeader + 1);
    long long size = start;
    for (int i = 0; i < standings.count; ++i) {
        int length = formatTurnRow(standings.empires[standings.byId[i]]);
        feedFingerprint(print, reinterpret_cast<const unsigned char*>(rowBytes),
                        static_cast<std::size_t>(length));
        size += length;
    }
    plannedHistory = {true,
                      size,
                      fingerprintValue(print),
                      historyTurn.turn,
                      start,
                      titlePrint(historyTurn.title.bytes, historyTurn.title.length)};
}

void writeHistory() {
    TextFile& file = runFile(historyNumber);
    if (historySummary.exists) {
        if (!keepHistory(historyPath, historyTurn.keep, file)) {
            int code = takeIoFailure();
            abortRun("Error in reading ", historyPath, "",
                     failureReason(historyPath, code == 0 ? EIO : code));
        }
    } else {
        writeLiteral(file, historyHeader);
        writeLineEnd(file);
    }
    for (int i = 0; i < standings.count; ++i) {
        writeBytes(file, rowBytes, formatTurnRow(standings.empires[standings.byId[i]]));
    }
    finishPublished(historyNumber, historyPath);
}

} // namespace

void readHistory() {
    historyTurn = {};
    replacingChangedTurn = false;
    if (historyAsked) {
        if (const Text* sameAs = historyOverwrites()) {
            abortSameFile("Error opening ", historyPath, *sameAs);
        }
        loadHistory(historyPath);
        settleHistoryTurn(listingTitle);
        ListingPrint print = listingPrint();
        replacingChangedTurn = historyTurn.turn > 0 && historyTurn.turn == historySummary.lastTurn &&
                               print.known && lastListingDiffers(print.value);
    }
}

void warnAboutReplacedTurn() {
    if (!replacingChangedTurn) {
        return;
    }
    Text rest = textOf("turn ");
    appendNumber(rest, historyTurn.turn, 0);
    appendLiteral(rest, " replaced: the listing changed but its title did not");
    Text line = textOf("warning: ");
    appendText(line, joinReason(historyPath, rest));
    writeErrorLine(line.bytes, line.length);
}

void openPublishedFiles() {
    htmlNumber = htmlAsked ? openPublished(htmlPath, publishedOverwrites(true), false) : -1;
    jsonNumber = jsonAsked ? openPublished(jsonPath, publishedOverwrites(false), false) : -1;
    // A listing without a title adds nothing to the history: it stays as it is.
    bool adding = historyAsked && historyTurn.turn > 0;
    historyNumber = adding ? openPublished(historyPath, nullptr, true) : -1;
}

void takeStandings() {
    if (htmlAsked || jsonAsked || historyAsked) {
        computeStandings(playerTable, loadedEmpireCount());
    }
    planHistory();
}

void writePublishedFiles() {
    if (htmlNumber >= 0) {
        if (!writeWebPage(runFile(htmlNumber), historyPath)) {
            abortRun("Error in reading ", historyPath, "",
                     joinReason(historyPath, "changed while the run read it"));
        }
        finishPublished(htmlNumber, htmlPath);
    }
    if (jsonNumber >= 0) {
        writeJsonDocument(runFile(jsonNumber));
        finishPublished(jsonNumber, jsonPath);
    }
    if (historyNumber >= 0) {
        writeHistory();
    }
}
