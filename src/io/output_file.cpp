// One way to begin and to finish a file the run writes.
#include "io/output_file.hpp"

#include "io/abort_run.hpp"
#include "io/text_file.hpp"
#include "io/transaction.hpp"

int beginOutput(const Text& path, bool durable, const char* lead, const Text* sameAs) {
    if (sameAs != nullptr) {
        abortSameFile(lead, path, *sameAs);
    }
    int number = beginRunFile(path, durable);
    int code = takeIoFailure();
    if (code != 0) {
        abortRun(lead, path, ".", failureReason(path, code));
    }
    return number;
}

void finishOutput(int number, const Text& path) {
    bool written = finishRunFile(number);
    int code = runFile(number).failureCode;
    takeIoFailure();
    if (!written) {
        abortRun("Error writing ", path, ".", failureReason(path, code));
    }
}
