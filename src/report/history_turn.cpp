// This run's turn in the history.
#include "report/history_turn.hpp"

#include "support/code_page.hpp"

#include <cstring>

// Decides by listing title whether this run repeats the history's last turn or opens a new one, so
// historySummary must be filled first.
HistoryTurn historyTurn;

void settleHistoryTurn(const Text& listingTitle) {
    historyTurn = {};
    // Without a title the turn stays zeroed.
    if (listingTitle.length == 0) {
        return;
    }
    HistoryField& title = historyTurn.title;
    title.length = toShownUtf8(listingTitle.bytes, listingTitle.length, title.bytes, historyFieldCapacity);
    const HistorySummary& summary = historySummary;
    bool sameTurn = summary.lastTurn > 0 && summary.lastTitle.length == title.length &&
                    std::memcmp(summary.lastTitle.bytes, title.bytes, static_cast<std::size_t>(title.length)) == 0;
    // After turn 7, the same title gives 7 again and keeps up to that turn's start; another gives
    // 8 and keeps the full size.
    historyTurn.turn = sameTurn ? summary.lastTurn : summary.lastTurn + 1;
    historyTurn.keep = sameTurn ? summary.lastTurnStart : summary.size;
}
