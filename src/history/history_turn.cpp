// This run's turn in the history.
#include "history/history_turn.hpp"

#include "support/code_page.hpp"

HistoryTurn historyTurn;

void settleHistoryTurn(const Text& listingTitle) {
    historyTurn = {};
    if (listingTitle.length == 0) {
        historyTurn.chartedTurns = historySummary.lastTurn;
        historyTurn.chartedEnd = historySummary.size;
        return;
    }
    HistoryField& title = historyTurn.title;
    title.length = toShownUtf8(listingTitle.bytes, listingTitle.length, title.bytes, historyFieldCapacity);
    const HistorySummary& summary = historySummary;
    bool sameTurn = summary.lastTurn > 0 && summary.lastTitlePrint == titlePrint(title.bytes, title.length);
    historyTurn.turn = sameTurn ? summary.lastTurn : summary.lastTurn + 1;
    historyTurn.keep = sameTurn ? summary.lastTurnStart : summary.size;
    historyTurn.kept = sameTurn ? summary.beforeLastTurn : summary.whole;
    historyTurn.chartedTurns = historyTurn.turn;
    historyTurn.chartedEnd = historyTurn.keep;
    if (!summary.exists) {
        // A new file starts with its header.
        startFingerprint(historyTurn.kept);
        feedFingerprint(historyTurn.kept, reinterpret_cast<const unsigned char*>(historyHeader),
                        sizeof historyHeader - 1);
        feedFingerprint(historyTurn.kept, reinterpret_cast<const unsigned char*>("\r\n"), 2);
    }
}
