// Drives whole runs and single modules in-process, on the fake system.
#include "harness.hpp"

#include "config/rank_config.hpp"
#include "io/file/text_file.hpp"
#include "io/proc/alarm.hpp"
#include "io/proc/console.hpp"
#include "run/run_ranking.hpp"

namespace {

// Runs the program or a single module under catchExit and gathers what the fake system captured.
// The arguments sit at file scope because catchExit takes a function without parameters.
std::vector<char*> runArguments;

void runWithArguments() {
    startProgram(static_cast<int>(runArguments.size()) - 1, runArguments.data());
}

} // namespace

void startModules() {
    startRunState();
    startAlarm();
    startConsole();
}

int callModule(void (*body)(), std::string& console) {
    int status = catchExit(body);
    // Pushes out what the console module still holds, also after an exit, before the capture is
    // taken.
    flushConsole();
    console = takeConsole();
    return status;
}

RunResult runProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"stelvix"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    runArguments.clear();
    for (std::string& word : words) {
        // These pointers reach into words, which therefore has to outlive the run.
        runArguments.push_back(word.data());
    }
    runArguments.push_back(nullptr);
    // Drops leftovers, so the result holds this run's output alone.
    takeConsole();
    takeErrors();
    takeTones();
    RunResult result;
    result.status = catchExit(runWithArguments);
    result.console = takeConsole();
    result.errors = takeErrors();
    result.speakerTones = takeTones();
    return result;
}
