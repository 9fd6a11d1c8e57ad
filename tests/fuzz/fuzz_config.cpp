// Fuzzes the configuration reader with arbitrary file contents.
#include "fuzz_support.hpp"

#include "config/rank_config.hpp"
#include "io/file/text_reading.hpp"

namespace {

// Writes the input to fuzz.cfg and reads it through callModule into the shared run's
// configuration, requiring status -1 or 1 and no I/O failure left pending afterwards.
void readConfig() {
    readRankConfig(textOf("fuzz.cfg"), fuzzRun().rankConfig);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ScratchFolder& folder = fuzzFolder();
    folder.write("fuzz.cfg", bytesOf(data, size));
    startModules();
    std::string console;
    int status = callModule(readConfig, console);
    require(status == -1 || status == 1);
    // The reader closes the configuration whatever it met.
    require(inputFile.mode == FileMode::closed);
    return 0;
}
