// The web page, the JSON document and the history that --html, --json and
// --history ask for.
#include "run/publish.hpp"

#include "platform/abort_run.hpp"
#include "platform/text_file.hpp"
#include "platform/transaction.hpp"
#include "report/history_turn.hpp"
#include "report/json_document.hpp"
#include "report/published_text.hpp"
#include "report/standings.hpp"
#include "report/web_page.hpp"
#include "roster/history_file.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "roster/score_listing.hpp"
#include "run/arguments.hpp"
#include "run/same_file.hpp"
#include "support/code_page.hpp"

#include <cerrno>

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

// This turn's rows: one per empire, in the order of the table by ID.
void writeTurnRows(TextFile& file) {
    for (int i = 0; i < standings.count; ++i) {
        const PlayerRecord& empire = standings.empires[standings.byId[i]];
        Text number;
        clearText(number);
        appendNumber(number, historyTurn.turn, 0);
        appendChar(number, ',');
        writeText(file, number);
        writeCsvField(file, historyTurn.title.bytes, historyTurn.title.length);
        clearText(number);
        appendChar(number, ',');
        appendNumber(number, empire.id, 0);
        appendChar(number, ',');
        writeText(file, number);
        HistoryField name;
        int length = empire.name.length;
        while (length > 0 && empire.name.bytes[length - 1] == ' ') {
            --length;
        }
        name.length = toShownUtf8(empire.name.bytes, length, name.bytes, historyFieldCapacity);
        writeCsvField(file, name.bytes, name.length);
        clearText(number);
        appendLiteral(number, empire.alive != 0 ? ",1," : ",0,");
        appendNumber(number, empire.planetsCurrent, 0);
        appendChar(number, ',');
        appendNumber(number, empire.productionCurrent, 0);
        appendLiteral(number, "\r\n");
        writeText(file, number);
    }
}

void writeHistory() {
    TextFile& file = runFile(historyNumber);
    if (historySummary.exists) {
        if (!copyHistory(historyPath, historyTurn.keep, file)) {
            int code = takeIoFailure();
            abortRun("Error in reading ", historyPath, "", failureReason(historyPath, code == 0 ? EIO : code));
        }
    } else {
        writeLiteral(file, historyHeader);
        writeLineEnd(file);
    }
    writeTurnRows(file);
    finishPublished(historyNumber, historyPath);
}

} // namespace

void readHistory() {
    historyTurn = {};
    if (historyAsked) {
        loadHistory(historyPath);
        settleHistoryTurn(listingTitle);
    }
}

void openPublishedFiles() {
    htmlNumber = htmlAsked ? openPublished(htmlPath, publishedOverwrites(true), false) : -1;
    jsonNumber = jsonAsked ? openPublished(jsonPath, publishedOverwrites(false), false) : -1;
    // A listing without a title adds nothing to the history: it stays as it is.
    bool adding = historyAsked && historyTurn.turn > 0;
    historyNumber = adding ? openPublished(historyPath, historyOverwrites(), true) : -1;
}

void takeStandings() {
    if (htmlAsked || jsonAsked || historyAsked) {
        computeStandings(playerTable, loadedEmpireCount());
    }
}

void writePublishedFiles() {
    if (htmlNumber >= 0) {
        if (!writeWebPage(runFile(htmlNumber), historyPath)) {
            Text reason = historyPath;
            appendLiteral(reason, ": changed while the run read it");
            abortRun("Error in reading ", historyPath, "", reason);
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
