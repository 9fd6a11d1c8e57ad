// The player index file: each empire's name and its values at the end of
// the previous run, three lines an empire, closed by a line "---".
#include "roster/player_index.hpp"

#include "platform/abort_run.hpp"
#include "platform/console.hpp"
#include "platform/file_replacement.hpp"
#include "platform/text_file.hpp"
#include "roster/player_table.hpp"

namespace {

TextFile indexFile;
FileReplacement indexReplacement;

void announce(const char* verb, const Text& indexPath) {
    consoleWriteLiteral(verb);
    consoleWriteText(indexPath);
    consoleWriteLiteral(".");
    consoleLineEnd();
}

// Nothing is rewritten after a stop here, so every empire of the file
// survives for the next run.
[[noreturn]] void stopLoading(const char* message, const Text& indexPath) {
    if (indexFile.mode != FileMode::closed) {
        closeFile(indexFile);
        dropFailureOfReadFile();
    }
    abortRun(message, indexPath, "");
}

// Reads the empires up to the line "---" or the end of the file; returns
// how many were loaded.
int readEmpires(const Text& indexPath) {
    int loaded = 0;
    Text name;
    bool haveLine = readLine(indexFile, name);
    for (;;) {
        if (ioFailurePending()) {
            stopLoading("Error in reading ", indexPath);
        }
        if (textEquals(name, "---") || !haveLine) {
            return loaded;
        }
        if (loaded == maxPlayers) {
            stopLoading("Too many empires in ", indexPath);
        }
        PlayerRecord& record = playerTable.slots[loaded];
        record.name = name;
        record.productionLast = readNumber(indexFile);
        // The low 16 bits of the value, as the field holds them.
        record.planetsLast = static_cast<std::int16_t>(readNumber(indexFile));
        ++loaded;
        haveLine = readLine(indexFile, name);
    }
}

} // namespace

void loadPlayerIndex(const Text& indexPath) {
    announce("Reading ", indexPath);
    resetTextFile(indexFile);
    openForReading(indexFile, indexPath);
    int openFailure = takeIoFailure();
    if (openFailure != 0 && !isMissingFileFailure(openFailure)) {
        stopLoading("Error in reading ", indexPath);
    }
    int loaded = 0;
    if (openFailure == 0) {
        loaded = readEmpires(indexPath);
        closeFile(indexFile);
        dropFailureOfReadFile();
    }
    playerTable.count = static_cast<std::uint8_t>(loaded);
    if (loaded == 0) {
        consoleWriteLiteral("Creating new player index");
        consoleLineEnd();
    }
}

void savePlayerIndex(const Text& indexPath) {
    announce("Writing ", indexPath);
    beginReplacement(indexReplacement, indexPath);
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
        abortRun("Error writing ", indexPath, ".");
    }
}
