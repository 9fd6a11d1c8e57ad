// Expands a hand-written description of an ANSI report, line by line, and
// compares it with the report the program wrote:
//   ansi_notation NOTATION ANSI
// See tests/cases/sample-table/ansi.notation for the notation.
#include "files.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace {

// The ANSI colour sequences of the PC colour numbers, written out here
// rather than taken from the program so that the check stays independent.
const char* foreground[16] = {"0;30", "0;34", "0;32", "0;36", "0;31", "0;35", "0;33", "0;37",
                              "1;30", "1;34", "1;32", "1;36", "1;31", "1;35", "1;33", "1;37"};
// Indexed by PC colour number, whose order is not ANSI's: 1 is blue (44) and 4 is red (41).
// Numbers 7 and 8 share 47. A colour line must keep its background within 0 to 8 and its
// foreground within 0 to 15.
const char* background[9] = {"40", "44", "42", "46", "41", "45", "43", "47", "47"};

// The code page 437 bytes of the drawing characters the notation uses.
const std::map<std::string, char> drawing = {
    {"░", '\xB0'}, {"╔", '\xC9'}, {"═", '\xCD'}, {"╗", '\xBB'}, {"║", '\xBA'},
    {"╟", '\xC7'}, {"─", '\xC4'}, {"╢", '\xB6'}, {"╚", '\xC8'}, {"╝", '\xBC'},
};

std::string toCodePage(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        // Every character in the table is three bytes long in UTF-8, hence the fixed step. Another
        // non-ASCII character throws, which nothing here catches, so the check ends in failure.
        auto found = drawing.find(utf8.substr(i, 3));
        if (found == drawing.end()) {
            throw std::runtime_error("unknown character in notation");
        }
        out += found->second;
        i += 3;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ansi_notation NOTATION ANSI\n";
        return 2;
    }
    std::ifstream notation(argv[1]);
    std::string actual = readWholeFile(argv[2]);

    std::map<std::string, std::string> colours = {{"reset", "\x1b[0m"}, {"clear", "\x1b[2J"}};
    std::string expected;
    std::string line;
    int lineNumber = 0;
    while (std::getline(notation, line)) {
        // Blank lines and "#" lines are counted too, so a reported number matches the line in the
        // notation file.
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "colour") {
            std::string name;
            int fg = 0;
            int bg = 0;
            words >> name >> fg >> bg;
            // The foreground comes first because its leading "0;" resets all attributes and would
            // wipe out a background set before it. Numbers 14 and 1 give ESC [1;33m ESC [44m.
            colours[name] = std::string("\x1b[") + foreground[fg] + "m\x1b[" + background[bg] + "m";
            continue;
        }
        std::size_t lineStart = expected.size();
        for (std::size_t at = 0; at < line.size();) {
            if (line[at] == ' ') {
                ++at;
            } else if (line[at] == '[') {
                std::size_t end = line.find(']', at);
                // A colour must be defined on an earlier line; an unknown name makes at() throw.
                expected += colours.at(line.substr(at + 1, end - at - 1));
                at = end + 1;
            } else if (line.compare(at, 4, "CRLF") == 0) {
                expected += "\r\n";
                at += 4;
            } else {
                int times = 1;
                std::size_t star = line.find('*', at);
                std::size_t quote = line.find('"', at);
                // A star before the opening quote is a repeat count, so 3*"ab" gives "ababab". A
                // star inside the quotes comes after that quote and stays text.
                if (star != std::string::npos && star < quote) {
                    times = std::stoi(line.substr(at, star - at));
                }
                std::size_t end = line.find('"', quote + 1);
                std::string text = toCodePage(line.substr(quote + 1, end - quote - 1));
                for (int i = 0; i < times; ++i) {
                    expected += text;
                }
                at = end + 1;
            }
        }
        // Only the bytes this line added are compared. Earlier lines have matched, so lineStart
        // cannot lie beyond the end of actual, and the first differing line is the one named.
        if (actual.compare(lineStart, expected.size() - lineStart, expected, lineStart, std::string::npos) !=
            0) {
            std::cerr << "ANSI report differs from notation line " << lineNumber << "\n";
            return 1;
        }
    }
    // Every line has matched by now, so this finds bytes left over after the last one, or a report
    // set against a notation that gave nothing.
    if (actual != expected) {
        std::cerr << "ANSI report has " << actual.size() << " bytes, notation gives " << expected.size()
                  << "\n";
        return 1;
    }
    return 0;
}
