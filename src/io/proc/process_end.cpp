// The end of the process: the console written out, the locks and the
// temporaries let go, the exit status.
#include "io/proc/process_end.hpp"

#include "io/file/text_reading.hpp"
#include "io/lock/run_lock.hpp"
#include "io/path/kept_walks.hpp"
#include "io/proc/console.hpp"
#include "io/stage/transaction.hpp"
#include "os/system.hpp"

#include "os/process.hpp"

void endProcess(int code) {
    flushConsole();
    startKeptWalks();
    closeKeptFiles();
    releaseRunLocks();
    abandonStagedFiles();
    systemCalls.exitProcess(code);
    __builtin_trap(); // a replaced exit must not return
}

void endRun(int code) {
    flushConsole();
    if (consoleFailed()) {
        const char message[] = "Error writing standard output.";
        constexpr int errorHandle = 2;
        (void)systemCalls.write(errorHandle, message, sizeof message - 1);
        (void)systemCalls.write(errorHandle, errorLineEnd, sizeof errorLineEnd - 1);
        if (code == 0) {
            code = 1;
        }
    }
    endProcess(code);
}
