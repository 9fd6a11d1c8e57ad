// The player index file: each empire's name and its values at the end of
// the previous run, three lines an empire, closed by a line "---".
#include "roster/player_index.hpp"

#include "io/abort_run.hpp"
#include "io/console.hpp"
#include "io/output_file.hpp"
#include "io/text_file.hpp"
#include "io/transaction.hpp"
#include "roster/index_trailer.hpp"
#include "roster/player_table.hpp"

namespace {

TextFile indexFile;
int loaded = 0;

void announce(const char* verb, const Text& indexPath) {
    consoleWriteLiteral(verb);
    consoleWriteText(indexPath);
    consoleWriteLiteral(".");
    consoleLineEnd();
}

// Nothing is rewritten after a stop here, so every empire of the file
// survives for the next run.
[[noreturn]] void stopLoading(const char* message, const Text& indexPath, const Text& reason) {
    if (indexFile.mode != FileMode::closed) {
        closeTextFile(indexFile);
        dropFailureOfReadFile();
    }
    abortRun(message, indexPath, "", reason);
}

// Counts the empires an index holds past the 20 that fit, for the message.
[[noreturn]] void stopTooMany(const Text& indexPath) {
    int empires = maxPlayers;
    Text name;
    while (readLine(indexFile, name) && !textEquals(name, "---")) {
        ++empires;
        readNumber(indexFile);
        readNumber(indexFile);
    }
    Text rest;
    clearText(rest);
    appendNumber(rest, empires, 0);
    appendLiteral(rest, " empires, at most 20 fit");
    stopLoading("Too many empires in ", indexPath, joinReason(indexPath, rest));
}

// Reads the empires up to the line "---" or the end of the file; true when
// the "---" line was there.
bool readEmpires(const Text& indexPath) {
    Text name;
    bool haveLine = readLine(indexFile, name);
    for (;;) {
        if (ioFailurePending()) {
            int code = takeIoFailure();
            stopLoading("Error in reading ", indexPath, failureReason(indexPath, code));
        }
        if (!haveLine) {
            return false;
        }
        if (textEquals(name, "---")) {
            return true;
        }
        if (loaded == maxPlayers) {
            stopTooMany(indexPath);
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

void writeEmpires(TextFile& file) {
    for (int slot = 0; slot < playerTable.count; ++slot) {
        const PlayerRecord& record = playerTable.slots[slot];
        writeEmpireLines(file, record.name, record.productionCurrent, record.planetsCurrent);
    }
    writeLiteral(file, "---");
    writeLineEnd(file);
}

} // namespace

void loadPlayerIndex(const Text& indexPath) {
    announce("Reading ", indexPath);
    resetTextFile(indexFile);
    loaded = 0;
    forgetIndexTrailer();
    openForReading(indexFile, indexPath);
    int openFailure = takeIoFailure();
    if (openFailure != 0 && !isMissingFileFailure(openFailure)) {
        stopLoading("Error in reading ", indexPath, failureReason(indexPath, openFailure));
    }
    if (openFailure == 0) {
        // An index saved by an editor may start with a UTF-8 byte order mark.
        skipLeadingBytes(indexFile, "\xEF\xBB\xBF");
        bool closed = readEmpires(indexPath);
        playerTable.count = static_cast<std::uint8_t>(loaded);
        if (closed) {
            readIndexTrailer(indexFile);
        }
        closeTextFile(indexFile);
        dropFailureOfReadFile();
    }
    playerTable.count = static_cast<std::uint8_t>(loaded);
    if (loaded == 0) {
        consoleWriteLiteral("Creating new player index");
        consoleLineEnd();
    }
}

int loadedEmpireCount() {
    return loaded;
}

void savePlayerIndex(const Text& indexPath, const Text* sameAs, ListingPrint listing) {
    announce("Writing ", indexPath);
    int number = beginOutput(indexPath, true, "Error writing ", sameAs);
    TextFile& file = runFile(number);
    writeEmpires(file);
    if (listing.known) {
        writeIndexTrailer(file, listing.value);
    }
    finishOutput(number, indexPath);
}
