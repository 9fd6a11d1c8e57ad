// Fuzzes a whole run: the input is a score listing and, after the bytes
// "\0IDX", a player index file. Checks on every input that the ANSI report
// without its escape sequences is the plain report, that the console ends
// with the plain report, that a failed run leaves the index untouched, and
// that the rewritten index loads and saves to the same bytes.
#include "fuzz_support.hpp"

#include "platform/transaction.hpp"

#include "config/rank_config.hpp"
#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "roster/player_index.hpp"
#include "roster/player_table.hpp"

#include <unistd.h>

namespace {

const char configuration[] =
    "Fuzz Sysop\r\nfuzz.lst\r\nfuzz.txt\r\nfuzz.ans\r\nfuzz.idx\r\n"
    "15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n";

std::string withoutEscapes(const std::string& ansi) {
    std::string plain;
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        if (ansi[i] == '\x1b' && i + 1 < ansi.size() && ansi[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < ansi.size() && ((ansi[end] >= '0' && ansi[end] <= '9') || ansi[end] == ';')) {
                ++end;
            }
            i = end;
            continue;
        }
        plain += ansi[i];
    }
    return plain;
}

void reloadAndSave() {
    initPlayerTable();
    loadPlayerIndex(rankConfig.indexPath);
    makePreviousValuesCurrent();
    rankConfig.indexPath = textOf("again.idx");
    savePlayerIndex(rankConfig.indexPath, nullptr, ListingPrint{false, 0});
    commitRunFiles();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ScratchFolder& folder = fuzzFolder();
    std::string input = bytesOf(data, size);
    std::size_t split = input.find(std::string("\0IDX", 4));
    folder.write("fuzz.cfg", configuration);
    folder.write("fuzz.lst", input.substr(0, split));
    ::unlink("fuzz.idx");
    std::string oldIndex;
    if (split != std::string::npos) {
        oldIndex = input.substr(split + 4);
        folder.write("fuzz.idx", oldIndex);
    }
    ::unlink("fuzz.txt");
    ::unlink("fuzz.ans");

    RunResult result = runProgram({"fuzz.cfg"});
    require(result.errors.empty());
    if (result.status == 1) {
        // Only the index and listing can fail here, before anything is rewritten.
        require(folder.read("fuzz.idx") == oldIndex);
        require(!folder.exists("fuzz.txt") && !folder.exists("fuzz.ans"));
        return 0;
    }
    require(result.status == 0);
    std::string plain = folder.read("fuzz.txt");
    std::string ansi = folder.read("fuzz.ans");
    require(withoutEscapes(ansi) == plain);
    require(result.console.size() >= plain.size() &&
            result.console.compare(result.console.size() - plain.size(), plain.size(), plain) == 0);

    std::string index = folder.read("fuzz.idx");
    std::string console;
    require(callModule(reloadAndSave, console) == -1);
    require(folder.read("again.idx") == index);
    return 0;
}
