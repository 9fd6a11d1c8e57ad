// One way to begin and to finish a file the run writes.
#include "io/proc/output_file.hpp"

#include "io/file/error_line.hpp"
#include "io/file/text_file.hpp"
#include "io/lock/run_lock.hpp"
#include "io/proc/abort_run.hpp"
#include "io/stage/transaction.hpp"

// Takes the run's output files from begin to commit and turns a failure at any step into the end
// of the run. The begin functions return a number, by which the later steps find the file and its
// failure code in the transaction. commitOutputs then handles all the files together, so it comes
// after each has been finished.
Text stagedFileFailureReason(const Transaction& transaction, int number, const Text& path, int code) {
    char folder[pathCapacity];
    if (!stagedFileFolderRefused(transaction, number, folder)) {
        return failureReason(path, code);
    }
    Text rest = textOf("cannot write in folder ");
    // Half the line at most, so that joinReason still has room for the file's own path.
    appendText(rest, shortenedInMiddle(textOf(folder), maxText / 2));
    appendLiteral(rest, ": ");
    appendLiteral(rest, failureText(code));
    return joinReason(path, rest);
}

int stagedFileFailure(const Transaction& transaction, int number) {
    return transaction.files[number].file->failure;
}

namespace {

// Ends the run when the file begun as number failed.
int begun(const Transaction& transaction, int number, const Text& path, const char* lead) {
    int code = stagedFileFailure(transaction, number);
    if (code != 0) {
        abortRun(lead, path, ".", stagedFileFailureReason(transaction, number, path, code));
    }
    return number;
}

} // namespace

int beginOutput(Transaction& transaction, const Text& path, bool durable, const char* lead,
                const Text* sameAs) {
    // Tested before anything is staged, so a refused path adds no file to the transaction.
    if (sameAs != nullptr) {
        abortSameFile(lead, path, *sameAs);
    }
    return begun(transaction, beginStagedFile(transaction, path, durable), path, lead);
}

int beginPrivateOutput(Transaction& transaction, const Text& path, bool durable, const char* lead,
                       const Text* sameAs, int like) {
    if (sameAs != nullptr) {
        abortSameFile(lead, path, *sameAs);
    }
    return begun(transaction, beginPrivateStagedFile(transaction, path, durable, like), path, lead);
}

void finishOutput(Transaction& transaction, int number, const Text& path) {
    bool written = finishStagedFile(transaction, number);
    int code = stagedFile(transaction, number).failure;
    if (!written) {
        abortRun("Error writing ", path, ".", stagedFileFailureReason(transaction, number, path, code));
    }
}

void commitOutputs(Transaction& transaction) {
    int failed = transaction.checking ? checkStagedFiles(transaction) : commitStagedFiles(transaction);
    // Tested before the file numbers, since this result names a lock and not a file.
    if (failed == lostLockCommit) {
        Text lock = textOf(lostRunLock());
        Text reason = textOf("the lock on ");
        // The fixed words take 12 and 35 bytes; with the 9 of "stelvix: " that is 56, within the
        // 64 set aside.
        appendText(reason, shortenedInMiddle(lock, maxText - 64));
        appendLiteral(reason, " was removed while this run held it");
        abortRun("Lost the lock on ", lock, ".", reason);
    }
    // Zero is a valid file number; a negative result here means that no file failed.
    if (failed >= 0) {
        Text path = stagedFilePath(transaction, failed);
        abortRun("Error writing ", path, ".",
                 stagedFileFailureReason(transaction, failed, path, stagedFileFailure(transaction, failed)));
    }
}
