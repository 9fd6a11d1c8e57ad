// --undo and the undo record.
#include "run/undo_run.hpp"

#include "io/file/error_line.hpp"
#include "io/file/file_copy.hpp"
#include "io/file/text_reading.hpp"
#include "io/lock/run_lock.hpp"
#include "io/proc/abort_run.hpp"
#include "io/proc/console.hpp"
#include "io/proc/output_file.hpp"
#include "io/proc/process_end.hpp"
#include "io/stage/site_undo.hpp"
#include "io/stage/transaction.hpp"
#include "roster/player_index.hpp"
#include "roster/undo_record.hpp"
#include "site/site.hpp"
#include "state/run_files.hpp"

#include <cerrno>

namespace {

constexpr char undoSuffix[] = ".undo";

// --undo reads the files it checks and copies through the run's one input
// file.
TextFile& undoSource = inputFile;

void writeLine(const char* literal) {
    consoleWriteLiteral(literal);
    consoleLineEnd();
}

[[noreturn]] void refuse(const char* lead, const Text& path, const char* rest) {
    abortRun(lead, path, ".", joinReason(path, rest));
}

// Whether the file at path is the one the last run wrote; one larger than
// limit (where not negative) is not read to its end.
bool unchanged(const Text& path, std::uint64_t fingerprint, long long size, bool sizeKnown, long long limit) {
    std::uint64_t now = 0;
    long long length = 0;
    bool read = fingerprintFile(undoSource, path, now, length, limit) == 0;
    return read && now == fingerprint && (!sizeKnown || length == size);
}

// The record is a file of the run like the others, but it keeps the old
// index's bytes: it gets at most the index's permission bits, and never
// goes into a FIFO, a device or another user's file at its name.
int beginRecord(RunState& run, bool durable) {
    const RunFileRow& row = *outputRow(RunFileKind::undo);
    int index = stagedFileNumber(run.transaction, run.rankConfig.indexPath);
    return beginPrivateOutput(run.transaction, run.files.undoPath, row.durable || durable, row.lead,
                              sameFileAs(run, RunFileKind::undo), index);
}

void finish(RunState& run, int number, RunFileKind kind) {
    finishOutput(run.transaction, number, *pathOfRunFile(run, kind));
}

// Whether the history at path is the one the last run wrote; it is then
// kept open in kept, to be copied from through the same handle.
bool historyUnchanged(const Text& path, const UndoRecord& record, KeptFile& kept) {
    std::uint64_t now = 0;
    long long length = 0;
    bool read = fingerprintFileKept(undoSource, path, now, length, kept) == 0;
    return read && now == record.historyWritten && length == record.historySize;
}

// Stops the undo unless the record is one to believe and the files are as
// the run it names left them; a history is then held open (run.history.kept).
void requireUndoable(RunState& run, const UndoRecord& record) {
    const Text& recordPath = run.files.undoPath;
    const Text& indexPath = run.rankConfig.indexPath;
    if (record.refusal == EFBIG) {
        refuse("Cannot undo ", recordPath, "larger than any undo record this program writes");
    }
    if (record.refusal != 0) {
        refuse("Cannot undo ", recordPath, failureText(record.refusal));
    }
    if (!record.present) {
        refuse("Nothing to undo in ", recordPath,
               "nothing to undo (one --undo puts back the last run that changed the index)");
    }
    if (!unchanged(indexPath, record.indexWritten, 0, false, maxIndexBytes)) {
        refuse("Cannot undo ", indexPath, "changed since the last run wrote it");
    }
    const Text* historyPath = pathOfRunFile(run, RunFileKind::history);
    if (record.history && historyPath == nullptr) {
        refuse("Cannot undo ", recordPath,
               "the last run also changed a history: give it with --history=FILE");
    }
    if (record.history && record.oldRowsLength == rowsTooLarge) {
        refuse("Cannot undo ", *historyPath, "the turn the last run replaced was too large to keep");
    }
    if (record.history && record.oldRowsLength < 0) {
        refuse("Cannot undo ", *historyPath, "the last run rewrote it whole; its old rows are not kept");
    }
    if (record.history && !historyUnchanged(*historyPath, record, run.history.kept)) {
        refuse("Cannot undo ", *historyPath, "changed since the last run wrote it");
    }
}

// The site the undone run wrote, put back as it was before that run: its
// undo set staged in the transaction, before anything is written. False
// when there is none to put back here (the record names no site, or no
// --site names it, or the set was put back already).
bool stageSiteUndo(RunState& run, const UndoRecord& record) {
    const Text* path = pathOfRunFile(run, RunFileKind::site);
    if (!record.site || path == nullptr) {
        return false;
    }
    StagedSite& site = run.transaction.site;
    bool locked = lockHeld(run.locks, LockedFile::site);
    if (!beginSiteWithUndoSet(site, *path, locked, run.files.identities, runFileKinds)) {
        abortRun("Error opening ", site.failedPath, ".", failureReason(site.failedPath, site.failure));
    }
    SiteRestore restore = stageSiteRestore(site, record.indexWritten);
    if (restore == SiteRestore::notKept) {
        refuse("Cannot undo ", *path, "its files from before the last run are not kept there");
    }
    if (restore == SiteRestore::failed) {
        abortRun("Error writing ", site.failedPath, ".", failureReason(site.failedPath, site.failure));
    }
    return restore == SiteRestore::staged;
}

// What --undo says it did (or would do).
void sayUndone(const RunState& run, const UndoRecord& record, bool site) {
    bool checking = run.transaction.checking;
    if (checking) {
        writeLine(record.history ? "--undo would put the index and the history back as before the last run."
                                 : "--undo would put the index back as before the last run.");
    } else {
        writeLine(record.history ? "Undone: the index and the history are as before the last run."
                                 : "Undone: the index is as before the last run.");
    }
    if (site) {
        writeLine(checking ? "--undo would put the site back as before the last run."
                           : "Undone: the site is as before the last run.");
    }
    writeLine(checking ? "Check only: no file changed."
                       : "The reports and the page stay as they are until the next run.");
    if (record.site && pathOfRunFile(run, RunFileKind::site) == nullptr) {
        warnAbout(run.files.undoPath, textOf("the last run also wrote a site, which still shows the undone "
                                             "turn (with --site=DIR, --undo puts the site back too)"));
    }
}

} // namespace

void nameUndoRecord(RunState& run) {
    const Text& indexPath = run.rankConfig.indexPath;
    Text& path = run.files.undoPath;
    clearText(path);
    if (indexPath.length > 0 && indexPath.length + static_cast<int>(sizeof undoSuffix - 1) <= maxText) {
        path = indexPath;
        appendLiteral(path, undoSuffix);
    }
}

void writeUndoRecordOfRun(RunState& run, std::uint64_t indexWritten, const WrittenHistory& planned) {
    // An index that is a device or a FIFO has no content to put back.
    const FileIdentity& index = run.files.identities[static_cast<int>(RunFileKind::index)];
    if (run.files.undoPath.length == 0 || (index.exists && !index.comparable)) {
        return;
    }
    const HistoryState& history = run.history;
    // A history not there before comes back as its header alone.
    long long start = history.summary.exists ? history.turn.keep : planned.lastTurnStart;
    HistoryChange change = {planned.present,
                            planned.fingerprint,
                            planned.size,
                            start,
                            history.summary.exists ? history.summary.size : start,
                            !history.summary.exists || history.summary.canonical};
    int number = beginRecord(run, false);
    // The old index as the run loaded it, unless it could not keep it all.
    OldIndexBytes old{};
    bool whole = loadedIndexBytes(old.bytes, old.length);
    int code = writeUndoRecord(stagedFile(run.transaction, number), run.rankConfig.indexPath,
                               run.roster.indexExisted, whole ? &old : nullptr, indexWritten,
                               history.kept.open ? history.kept.handle : -1, change, writingSite(run));
    if (code != 0) {
        // The old index or history could not be read again for the record.
        const Text& path = run.files.undoPath;
        abortRun("Error writing ", path, ".", failureReason(path, code));
    }
    finish(run, number, RunFileKind::undo);
}

void runUndo(RunState& run) {
    const Text& recordPath = run.files.undoPath;
    const Text& indexPath = run.rankConfig.indexPath;
    UndoRecord record = readUndoRecord(recordPath);
    requireUndoable(run, record);
    bool site = stageSiteUndo(run, record);
    // The index as it was (an index that was not there comes back empty,
    // which a run reads as no index), the history up to the last run's turn
    // with the rows that turn replaced, and a spent record.
    consoleWriteLiteral("Writing ");
    consoleWriteText(indexPath);
    writeLine(".");
    int index = beginRunOutput(run, RunFileKind::index);
    bool copied = record.oldIndexLength <= 0 ||
                  copyFileBytes(undoSource, recordPath, record.oldIndexAt, record.oldIndexLength,
                                stagedFile(run.transaction, index));
    finish(run, index, RunFileKind::index);
    if (record.history) {
        int history = beginRunOutput(run, RunFileKind::history);
        TextFile& file = stagedFile(run.transaction, history);
        // The history the check read, through the handle it read it by.
        copied = copied &&
                 copyHandleBytes(undoSource, run.history.kept.handle, 0, record.historyKeep, file) &&
                 copyFileBytes(undoSource, recordPath, record.oldRowsAt, record.oldRowsLength, file);
        finish(run, history, RunFileKind::history);
        closeKeptFile(run.history.kept);
    }
    if (!copied) {
        // The record or the history could not be read again: nothing changed.
        abortRun("Error in reading ", recordPath, "", failureReason(recordPath, EIO));
    }
    // The spent record goes into place after the index and the history it
    // put back: before them, a run killed between would leave the index as
    // the last run wrote it and the old one lost with the record.
    int spent = beginRecord(run, true);
    writeSpentUndoRecord(stagedFile(run.transaction, spent));
    finish(run, spent, RunFileKind::undo);
    Transaction& transaction = run.transaction;
    commitOutputs(transaction);
    sayUndone(run, record, site);
    endRun(exitSuccess);
}
