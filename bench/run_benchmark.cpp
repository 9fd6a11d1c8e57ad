// Times a whole 20-empire run in-process, with every file in memory.
#include "files.hpp"
#include "memory_files.hpp"

#include <benchmark/benchmark.h>

namespace {

void wholeRun(benchmark::State& state) {
    const std::string folder = STELVIX_FIXTURE;
    const std::string config = readWholeFile(folder + "/stelvix.cfg");
    const std::string scores = readWholeFile(folder + "/scores.lst");
    const std::string index = readWholeFile(folder + "/players.idx");
    installMemoryFiles();
    putMemoryFile("stelvix.cfg", config);
    putMemoryFile("scores.lst", scores);
    std::size_t written = 0;
    for (auto _ : state) {
        // The same previous values every time, so every run is alike.
        putMemoryFile("players.idx", index);
        if (runInMemory("stelvix.cfg") != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        written = memoryFile("ranking.txt").size() + memoryFile("ranking.ans").size();
    }
    state.counters["report_bytes"] = static_cast<double>(written);
}

BENCHMARK(wholeRun)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
