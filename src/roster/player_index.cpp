// The player index file: each empire's name and its values at the end of
// the previous run, three lines an empire, closed by a line "---".
#include "roster/player_index.hpp"

#include "config/rank_config.hpp"
#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "roster/player_table.hpp"
#include "run/run_ranking.hpp"

namespace {

TextFile indexFile;
FileReplacement indexReplacement;

void announce(const char* verb) {
    consoleWriteLiteral(verb);
    consoleWriteText(rankConfig.indexPath);
    consoleWriteLiteral(".");
    consoleLineEnd();
}

// Nothing is rewritten after a stop here, so every empire of the file
// survives for the next run.
[[noreturn]] void stopLoading(const char* message) {
    if (indexFile.mode != FileMode::closed) {
        closeFile(indexFile);
        takeIoFailure();
    }
    consoleWriteLiteral(message);
    consoleWriteText(rankConfig.indexPath);
    consoleLineEnd();
    abortRun();
}

} // namespace

void loadPlayerIndex() {
    announce("Reading ");
    resetTextFile(indexFile);
    openForReading(indexFile, rankConfig.indexPath);
    int openFailure = takeIoFailure();
    if (openFailure != 0 && !isMissingFileFailure(openFailure)) {
        stopLoading("Error in reading ");
    }
    int loaded = 0;
    if (openFailure == 0) {
        Text name;
        bool haveLine = readLine(indexFile, name);
        for (;;) {
            if (ioFailurePending()) {
                stopLoading("Error in reading ");
            }
            if (textEquals(name, "---") || !haveLine) {
                break;
            }
            if (loaded == maxPlayers) {
                stopLoading("Too many empires in ");
            }
            PlayerRecord& record = playerTable.slots[loaded];
            record.name = name;
            record.productionLast = readNumber(indexFile);
            // The low 16 bits of the value, as the field holds them.
            record.planetsLast = static_cast<std::int16_t>(readNumber(indexFile));
            ++loaded;
            haveLine = readLine(indexFile, name);
        }
        closeFile(indexFile);
        takeIoFailure();
    }
    playerTable.count = static_cast<std::uint8_t>(loaded);
    if (loaded == 0) {
        consoleWriteLiteral("Creating new player index");
        consoleLineEnd();
    }
}

void savePlayerIndex() {
    announce("Writing ");
    takeIoFailure();
    beginReplacement(indexReplacement, rankConfig.indexPath);
    TextFile& file = indexReplacement.file;
    for (int slot = 0; slot < playerTable.count; ++slot) {
        const PlayerRecord& record = playerTable.slots[slot];
        writeText(file, record.name);
        writeLineEnd(file);
        writeNumber(file, record.productionCurrent);
        writeLineEnd(file);
        writeNumber(file, record.planetsCurrent);
        writeLineEnd(file);
    }
    writeLiteral(file, "---");
    writeLineEnd(file);
    bool written = finishReplacement(indexReplacement);
    takeIoFailure();
    if (!written) {
        consoleWriteLiteral("Error writing ");
        consoleWriteText(rankConfig.indexPath);
        consoleWriteLiteral(".");
        consoleLineEnd();
        abortRun();
    }
}
