// This run's turn in the history.
#include "history/history_turn.hpp"

#include "history/history_row.hpp"
#include "support/code_page.hpp"
#include "support/game_turn.hpp"

// Decides together which number the new rows take, how much of the old file stays and which
// fingerprint those rows extend. An empty history has lastTurn 0, so its first turn becomes 1.
HistoryTurn settleHistoryTurn(const Text& listingTitle, const HistorySummary& summary, bool sameListing) {
    HistoryTurn historyTurn{};
    // The zeroed turn stays 0 here, so no turn is added, and the charts end where the file itself
    // ends.
    if (listingTitle.length == 0) {
        historyTurn.chartedTurns = summary.lastTurn;
        historyTurn.chartedEnd = summary.size;
        return historyTurn;
    }
    HistoryField& title = historyTurn.title;
    title.length = toShownUtf8(listingTitle.bytes, listingTitle.length, title.bytes, historyFieldCapacity);
    // A title without the game's turn number cannot tell turns apart: only
    // the listing the last run read is its turn again.
    bool numbered = gameTurnOf(listingTitle.bytes, listingTitle.length) >= 0;
    bool sameTurn = summary.lastTurn > 0 &&
                    summary.lastTitleFingerprint == titleFingerprint(title.bytes, title.length) &&
                    (numbered || sameListing);
    historyTurn.turn = sameTurn ? summary.lastTurn : summary.lastTurn + 1;
    // kept must cover exactly the first keep bytes. If turn 12 starts at byte 4000 of 4300, a
    // re-run gives 12 and 4000, a new title 13 and 4300.
    historyTurn.keep = sameTurn ? summary.lastTurnStart : summary.size;
    historyTurn.kept = sameTurn ? summary.beforeLastTurn : summary.whole;
    historyTurn.chartedTurns = historyTurn.turn;
    historyTurn.chartedEnd = historyTurn.keep;
    if (!summary.exists) {
        // A new file starts with its header.
        startFingerprint(historyTurn.kept);
        // The array's closing zero byte is left out, as it is no part of the header's text.
        feedFingerprint(historyTurn.kept, reinterpret_cast<const unsigned char*>(historyHeader),
                        sizeof historyHeader - 1);
        feedFingerprint(historyTurn.kept, reinterpret_cast<const unsigned char*>("\r\n"), 2);
    }
    return historyTurn;
}

int formatTurnRow(char* out, const HistoryTurn& historyTurn, const PlayerRecord& empire) {
    HistoryField name;
    int length = lengthWithoutTrailingBlanks(empire.name);
    name.length = toShownUtf8(empire.name.bytes, length, name.bytes, historyFieldCapacity);
    return formatHistoryRow(out, historyTurn.turn, {historyTurn.title.bytes, historyTurn.title.length},
                            empire.id, {name.bytes, name.length}, empire.alive != 0, empire.planetsCurrent,
                            empire.productionCurrent);
}

bool writeRunHistory(const HistoryState& history, const Standings& standings, TextFile& file) {
    if (history.summary.exists) {
        // On a re-run keep stops before the last turn, so the rows written below replace its old
        // ones.
        if (!keepHistory(history.kept, history.summary, history.turn.keep, file)) {
            return false;
        }
    } else {
        writeLiteral(file, historyHeader);
        writeLineEnd(file);
    }
    char rowBytes[historyRowCapacity];
    // byId gives positions in empires, which itself need not be in ID order. The buffer is filled
    // while the arguments are evaluated, before writeBytes runs.
    for (int i = 0; i < standings.count; ++i) {
        writeBytes(file, rowBytes,
                   formatTurnRow(rowBytes, history.turn, standings.empires[standings.byId[i]]));
    }
    return true;
}
