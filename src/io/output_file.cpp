// One way to begin and to finish a file the run writes.
#include "io/output_file.hpp"

#include "io/abort_run.hpp"
#include "io/error_line.hpp"
#include "io/text_file.hpp"
#include "io/transaction.hpp"

// Output goes through a numbered staged file: beginOutput returns the number, and finishOutput
// takes it to finish the file. A failure at either end goes to abortRun with the reason
// runFileFailureReason builds, which names the folder when that was what refused the staged file.
Text runFileFailureReason(int number, const Text& path, int code) {
    char folder[pathCapacity];
    if (!stagedFileFolderRefused(number, folder)) {
        return failureReason(path, code);
    }
    Text rest = textOf("cannot write in folder ");
    // Cut to half of maxText, so a long folder leaves room for the failure text after it.
    appendText(rest, shortenedInMiddle(textOf(folder), maxText / 2));
    appendLiteral(rest, ": ");
    appendLiteral(rest, failureText(code));
    return joinReason(path, rest);
}

int beginOutput(const Text& path, bool durable, const char* lead, const Text* sameAs) {
    if (sameAs != nullptr) {
        abortSameFile(lead, path, *sameAs);
    }
    int number = beginStagedFile(path, durable);
    int code = takeIoFailure();
    if (code != 0) {
        abortRun(lead, path, ".", runFileFailureReason(number, path, code));
    }
    return number;
}

void finishOutput(int number, const Text& path) {
    bool written = finishStagedFile(number);
    int code = stagedFile(number).failureCode;
    takeIoFailure();
    if (!written) {
        abortRun("Error writing ", path, ".", runFileFailureReason(number, path, code));
    }
}
