// The player index file: each empire's name and its values at the end of
// the previous run, three lines an empire, closed by a line "---".
#include "roster/player_index.hpp"

#include "io/file/text_file.hpp"
#include "io/file/text_reading.hpp"
#include "io/proc/abort_run.hpp"
#include "io/proc/console.hpp"
#include "io/proc/output_file.hpp"
#include "io/stage/transaction.hpp"
#include "roster/index_trailer.hpp"

#include <cstring>

namespace {

// The index is read through the run's one input file, open only while it
// is loaded.
TextFile& indexFile = inputFile;

// The bytes of the index as it was loaded, for the undo record that keeps
// the old index: so it is read once. Only the pages of what it holds are
// touched, from a page's start: an index of up to 4 KB touches one.
struct alignas(4096) LoadedIndex {
    ReadCapture capture;
    char bytes[maxIndexBytes];
};
LoadedIndex loaded;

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
    appendLiteral(rest, " empires, at most ");
    appendNumber(rest, maxPlayers, 0);
    appendLiteral(rest, " fit");
    stopLoading("Too many empires in ", indexPath, joinReason(indexPath, rest));
}

// An index larger than any this program writes stops the run before it is
// read, by its size alone (a sparse one costs nothing), so the undo record
// that keeps it stays small too.
void stopWhenTooLarge(const Text& indexPath, const FileStatus& status) {
    if (status.kind != FileKind::regular || status.size <= maxIndexBytes) {
        return;
    }
    Text rest;
    clearText(rest);
    appendNumber(rest, status.size, 0);
    appendLiteral(rest, " bytes, larger than an index can be (64 KB; twenty empires need under 2 KB)");
    stopLoading("Error in reading ", indexPath, joinReason(indexPath, rest));
}

// Reads the empires up to the line "---" or the end of the file; true when
// the "---" line was there.
bool readEmpires(const Text& indexPath, Roster& roster) {
    Text name;
    bool haveLine = readLine(indexFile, name);
    for (;;) {
        if (indexFile.failure != 0) {
            stopLoading("Error in reading ", indexPath, failureReason(indexPath, indexFile.failure));
        }
        if (!haveLine) {
            return false;
        }
        if (textEquals(name, "---")) {
            return true;
        }
        if (roster.loadedCount == maxPlayers) {
            stopTooMany(indexPath);
        }
        PlayerRecord& record = roster.playerTable.slots[roster.loadedCount];
        record.name = name;
        record.productionLast = readNumber(indexFile);
        // The low 16 bits of the value, as the field holds them.
        record.planetsLast = static_cast<std::int16_t>(readNumber(indexFile));
        ++roster.loadedCount;
        haveLine = readLine(indexFile, name);
    }
}

constexpr char byteOrderMark[] = "\xEF\xBB\xBF";

bool readsAsMarked(const Text& name) {
    return textStartsWith(name, byteOrderMark) || textStartsWith(name, "\xFF\xFE") ||
           textStartsWith(name, "\xFE\xFF") ||
           std::memchr(name.bytes, '\0', static_cast<std::size_t>(name.length)) != nullptr;
}

void writeEmpires(TextFile& file, const PlayerTable& playerTable) {
    // The loader skips a byte order mark at the start, and takes a file
    // that begins like UTF-16 text for one, unless a UTF-8 byte order mark
    // comes first: a first name that begins with either mark, or holds a
    // NUL byte, gets one in front, so it reads back whole.
    if (playerTable.count > 0 && readsAsMarked(playerTable.slots[0].name)) {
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

void loadPlayerIndex(const Text& indexPath, Roster& roster) {
    announce("Reading ", indexPath);
    roster.loadedCount = 0;
    roster.trailer.present = false;
    clearText(roster.trailer.historyLine);
    FileStatus opened;
    openForReading(indexFile, indexPath, opened);
    int openFailure = indexFile.failure;
    if (openFailure != 0 && !isMissingFileFailure(openFailure)) {
        stopLoading("Error in reading ", indexPath, failureReason(indexPath, openFailure));
    }
    roster.indexExisted = openFailure == 0;
    loaded.capture = {loaded.bytes, maxIndexBytes, 0, false, false};
    if (openFailure == 0) {
        stopWhenTooLarge(indexPath, opened);
        indexFile.capture = &loaded.capture;
    }
    if (openFailure == 0 && looksLikeUtf16(indexFile)) {
        stopLoading("Error in reading ", indexPath, failureReason(indexPath, utf16TextFailure));
    }
    if (openFailure == 0) {
        // An index saved by an editor may start with a UTF-8 byte order mark.
        skipLeadingBytes(indexFile, byteOrderMark);
        bool closed = readEmpires(indexPath, roster);
        roster.playerTable.count = static_cast<std::uint8_t>(roster.loadedCount);
        if (closed) {
            readIndexTrailer(indexFile, roster);
        }
        closeTextFile(indexFile);
    }
    roster.playerTable.count = static_cast<std::uint8_t>(roster.loadedCount);
    if (roster.loadedCount == 0) {
        consoleWriteLiteral("Creating new player index");
        consoleLineEnd();
    }
}

bool loadedIndexBytes(const char*& bytes, long long& length) {
    const ReadCapture& capture = loaded.capture;
    bytes = capture.bytes;
    length = capture.length;
    return capture.bytes != nullptr && capture.reachedEnd && !capture.overflowed;
}

std::uint64_t savePlayerIndex(const Text& indexPath, const Text* sameAs, const Roster& roster,
                              const Text& historyLine, Transaction& transaction) {
    announce("Writing ", indexPath);
    int number = beginOutput(transaction, indexPath, true, "Error writing ", sameAs);
    TextFile& file = stagedFile(transaction, number);
    startFileFingerprint(file);
    writeEmpires(file, roster.playerTable);
    if (roster.listingFingerprint.known) {
        writeIndexTrailer(file, roster, historyLine);
    }
    finishOutput(transaction, number, indexPath);
    return fingerprintValue(file.print);
}
