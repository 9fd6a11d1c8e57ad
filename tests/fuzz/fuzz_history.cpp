// Fuzzes the index's trailer and the history together: the input is a
// player index file (its trailer included) and, after the bytes "\0CSV",
// a history. A run on a fixed listing with --history and --html either
// stops, changing nothing, or writes a history that the next run accepts:
// no trailer, however forged, makes a run write what later runs refuse.
#include "fuzz_support.hpp"

#include <unistd.h>

namespace {

const char configuration[] =
    "Fuzz Sysop\r\nfuzz.lst\r\nfuzz.txt\r\nfuzz.ans\r\nfuzz.idx\r\n"
    "15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n";

const char listing[] =
    "KYVORATH\r\nScore listing\r\n\r\n\r\n Game 2 \r\n\r\n\r\n"
    "Empire                  ID     Planets              Production\r\n\r\n\r\n"
    "-----------------------  --     ---                  --------\r\n"
    "Lone Star Compact        7       5                    250\r\n"
    "Hegemony of Vael         1      12                   1800\r\n"
    "-------------------------------------------------------------------------\r\n";

void replace(const ScratchFolder& folder, const char* name, const std::string& bytes, bool present) {
    ::unlink(name);
    if (present) {
        folder.write(name, bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ScratchFolder& folder = fuzzFolder();
    std::string input = bytesOf(data, size);
    std::size_t split = input.find(std::string("\0CSV", 4));
    std::string index = input.substr(0, split);
    bool historyThere = split != std::string::npos;
    std::string history = historyThere ? input.substr(split + 4) : std::string();
    folder.write("fuzz.cfg", configuration);
    folder.write("fuzz.lst", listing);
    replace(folder, "fuzz.idx", index, true);
    replace(folder, "fuzz.csv", history, historyThere);
    ::unlink("fuzz.txt");
    ::unlink("fuzz.ans");
    ::unlink("fuzz.html");

    const std::vector<std::string> arguments = {"fuzz.cfg", "--history=fuzz.csv", "--html=fuzz.html"};
    RunResult result = runProgram(arguments);
    if (result.status == 1) {
        require(folder.read("fuzz.idx") == index);
        require(folder.exists("fuzz.csv") == historyThere);
        require(!historyThere || folder.read("fuzz.csv") == history);
        require(!folder.exists("fuzz.txt") && !folder.exists("fuzz.html"));
        return 0;
    }
    require(result.status == 0);
    // The history as written, read again by the next run row by row (its
    // trailer line dropped) and through the trailer: both accept it.
    std::string written = folder.read("fuzz.csv");
    std::string newIndex = folder.read("fuzz.idx");
    require(runProgram(arguments).status == 0);
    folder.write("fuzz.idx", newIndex.substr(0, newIndex.find("\r\nhistory ")));
    folder.write("fuzz.csv", written);
    require(runProgram(arguments).status == 0);
    return 0;
}
