// The player index file: each empire's name and its values at the end of
// the previous run, three lines an empire, closed by a line "---".
#include "roster/player_index.hpp"

#include "io/abort_run.hpp"
#include "io/console.hpp"
#include "io/output_file.hpp"
#include "io/text_file.hpp"
#include "io/text_reading.hpp"
#include "io/transaction.hpp"
#include "roster/index_trailer.hpp"
#include "roster/player_table.hpp"

namespace {

// The loader's run state: the index file and how many empires it loaded.
struct IndexLoad {
    TextFile indexFile;
    int loaded;
};
IndexLoad load;

void announce(const char* verb, const Text& indexPath) {
    consoleWriteLiteral(verb);
    consoleWriteText(indexPath);
    consoleWriteLiteral(".");
    consoleLineEnd();
}

// Nothing is rewritten after a stop here, so every empire of the file
// survives for the next run.
[[noreturn]] void stopLoading(const char* message, const Text& indexPath, const Text& reason) {
    if (load.indexFile.mode != FileMode::closed) {
        closeTextFile(load.indexFile);
        dropFailureOfReadFile();
    }
    abortRun(message, indexPath, "", reason);
}

// Counts the empires an index holds past the 20 that fit, for the message.
[[noreturn]] void stopTooMany(const Text& indexPath) {
    int empires = maxPlayers;
    Text name;
    while (readLine(load.indexFile, name) && !textEquals(name, "---")) {
        ++empires;
        readNumber(load.indexFile);
        readNumber(load.indexFile);
    }
    Text rest;
    clearText(rest);
    appendNumber(rest, empires, 0);
    appendLiteral(rest, " empires, at most ");
    appendNumber(rest, maxPlayers, 0);
    appendLiteral(rest, " fit");
    stopLoading("Too many empires in ", indexPath, joinReason(indexPath, rest));
}

// Reads the empires up to the line "---" or the end of the file; true when
// the "---" line was there.
bool readEmpires(const Text& indexPath) {
    Text name;
    bool haveLine = readLine(load.indexFile, name);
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
        if (load.loaded == maxPlayers) {
            stopTooMany(indexPath);
        }
        PlayerRecord& record = playerTable.slots[load.loaded];
        record.name = name;
        record.productionLast = readNumber(load.indexFile);
        // The low 16 bits of the value, as the field holds them.
        record.planetsLast = static_cast<std::int16_t>(readNumber(load.indexFile));
        ++load.loaded;
        haveLine = readLine(load.indexFile, name);
    }
}

constexpr char byteOrderMark[] = "\xEF\xBB\xBF";

void writeEmpires(TextFile& file) {
    // The loader skips a byte order mark at the start: a first name that
    // begins with those bytes gets one in front, so it reads back whole.
    if (playerTable.count > 0 && textStartsWith(playerTable.slots[0].name, byteOrderMark)) {
        writeLiteral(file, byteOrderMark);
    }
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
    resetTextFile(load.indexFile);
    load.loaded = 0;
    forgetIndexTrailer();
    openForReading(load.indexFile, indexPath);
    int openFailure = takeIoFailure();
    if (openFailure != 0 && !isMissingFileFailure(openFailure)) {
        stopLoading("Error in reading ", indexPath, failureReason(indexPath, openFailure));
    }
    if (openFailure == 0) {
        // An index saved by an editor may start with a UTF-8 byte order mark.
        skipLeadingBytes(load.indexFile, byteOrderMark);
        bool closed = readEmpires(indexPath);
        playerTable.count = static_cast<std::uint8_t>(load.loaded);
        if (closed) {
            readIndexTrailer(load.indexFile);
        }
        closeTextFile(load.indexFile);
        dropFailureOfReadFile();
    }
    playerTable.count = static_cast<std::uint8_t>(load.loaded);
    if (load.loaded == 0) {
        consoleWriteLiteral("Creating new player index");
        consoleLineEnd();
    }
}

int loadedEmpireCount() {
    return load.loaded;
}

void savePlayerIndex(const Text& indexPath, const Text* sameAs, ListingFingerprint listing,
                     const Text& historyLine) {
    announce("Writing ", indexPath);
    int number = beginOutput(indexPath, true, "Error writing ", sameAs);
    TextFile& file = stagedFile(number);
    writeEmpires(file);
    if (listing.known) {
        writeIndexTrailer(file, listing.value, historyLine);
    }
    finishOutput(number, indexPath);
}
