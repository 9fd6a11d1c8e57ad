// Fuzzes a whole run: the input is a score listing and, after the bytes
// "\0IDX", a player index file. Checks on every input that the ANSI report
// without its escape sequences is the plain report, that the console ends
// with the plain report, that a failed run changes no file, that the
// rewritten index loads and saves to the same bytes, and that a second run
// on its own index and the same listing writes the same reports.
#include "fuzz_support.hpp"

#include "io/stage/transaction.hpp"

#include "config/rank_config.hpp"
#include "io/file/text_file.hpp"
#include "io/proc/console.hpp"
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

// Standard error holds warnings, one line each, and after a stop one line
// that says why.
bool onlyWarningsBefore(const std::string& errors, bool stopped) {
    std::size_t start = 0;
    bool reason = false;
    while (start < errors.size()) {
        std::size_t end = errors.find('\n', start);
        if (end == std::string::npos || reason || errors.compare(start, 9, "stelvix: ") != 0) {
            return false;
        }
        reason = errors.compare(start, 18, "stelvix: warning: ") != 0;
        start = end + 1;
    }
    return reason == stopped;
}

void reloadAndSave() {
    FuzzRun& run = fuzzRun();
    run.roster = Roster{};
    initPlayerTable(run.roster.playerTable);
    loadPlayerIndex(textOf("fuzz.idx"), run.roster);
    makePreviousValuesCurrent(run.roster.playerTable);
    run.roster.listingFingerprint.known = false;
    startTransaction(run.transaction, false);
    savePlayerIndex(textOf("again.idx"), nullptr, run.roster, Text{}, run.transaction);
    commitStagedFiles(run.transaction);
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
    if (result.status == 1) {
        // A stop changes nothing and says why in one line.
        require(folder.read("fuzz.idx") == oldIndex);
        require(!folder.exists("fuzz.txt") && !folder.exists("fuzz.ans"));
        require(onlyWarningsBefore(result.errors, true));
        return 0;
    }
    require(result.status == 0 && onlyWarningsBefore(result.errors, false));
    std::string plain = folder.read("fuzz.txt");
    std::string ansi = folder.read("fuzz.ans");
    require(withoutEscapes(ansi) == plain);
    require(result.console.size() >= plain.size() &&
            result.console.compare(result.console.size() - plain.size(), plain.size(), plain) == 0);

    // The index up to its "---" line loads and saves to the same bytes.
    std::string index = folder.read("fuzz.idx");
    std::size_t end = index.rfind("---\r\n", 0) == 0 ? 5 : index.find("\r\n---\r\n") + 7;
    require(end <= index.size());
    std::string console;
    require(callModule(reloadAndSave, console) == -1);
    require(folder.read("again.idx") == index.substr(0, end));

    // Fed its own index and the same listing, a run shows the same again.
    // Only a full table can stop it: a row with an empty name lands in a
    // free slot, and with all 20 slots taken it is one empire too many.
    // The rewritten index holds the run's empires, as reloadAndSave loaded them.
    int empires = fuzzRun().roster.playerTable.count;
    RunResult again = runProgram({"fuzz.cfg"});
    if (again.status == 1) {
        require(empires == 20 && again.console.find("Too many empires in fuzz.lst") != std::string::npos);
        return 0;
    }
    require(again.status == 0 && onlyWarningsBefore(again.errors, false));
    require(folder.read("fuzz.txt") == plain && folder.read("fuzz.ans") == ansi);
    return 0;
}
