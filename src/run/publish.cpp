// The web page and the JSON document that --html and --json ask for.
#include "run/publish.hpp"

#include "platform/abort_run.hpp"
#include "platform/text_file.hpp"
#include "platform/transaction.hpp"
#include "report/json_document.hpp"
#include "report/standings.hpp"
#include "report/web_page.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"
#include "run/arguments.hpp"
#include "run/same_file.hpp"

namespace {

int htmlNumber = -1;
int jsonNumber = -1;

int openPublished(const Text& path, bool html) {
    const Text* sameAs = publishedOverwrites(html);
    if (sameAs != nullptr) {
        abortSameFile("Error opening ", path, *sameAs);
    }
    int number = beginRunFile(path, false);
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

} // namespace

void openPublishedFiles() {
    htmlNumber = htmlAsked ? openPublished(htmlPath, true) : -1;
    jsonNumber = jsonAsked ? openPublished(jsonPath, false) : -1;
}

void takeStandings() {
    if (htmlAsked || jsonAsked) {
        computeStandings(playerTable, loadedEmpireCount());
    }
}

void writePublishedFiles() {
    if (htmlNumber >= 0) {
        writeWebPage(runFile(htmlNumber));
        finishPublished(htmlNumber, htmlPath);
    }
    if (jsonNumber >= 0) {
        writeJsonDocument(runFile(jsonNumber));
        finishPublished(jsonNumber, jsonPath);
    }
}
