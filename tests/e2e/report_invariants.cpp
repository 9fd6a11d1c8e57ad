// Checks the invariants that hold between the console output and the two
// report files of any successful run:
//   report_invariants EMPIRES STDOUT PLAIN ANSI
#include "files.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Removes every ESC "[" parameters final-letter sequence.
std::string withoutEscapes(const std::string& ansi) {
    std::string plain;
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        // An ESC without "[" after it is kept as an ordinary byte, so it shows up as a difference
        // from the plain file.
        if (ansi[i] == '\x1b' && i + 1 < ansi.size() && ansi[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < ansi.size() &&
                   (std::isdigit(static_cast<unsigned char>(ansi[end])) || ansi[end] == ';')) {
                ++end;
            }
            // The loop's own step then passes the letter: "\x1b[0;34mA" leaves "A".
            i = end; // the final letter
            continue;
        }
        plain += ansi[i];
    }
    return plain;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        result.push_back(text.substr(start, end - start));
    }
    // Text that ends in CR LF adds no empty last line, while "a\r\nb" gives "a" and "b".
    if (start != text.size()) {
        result.push_back(text.substr(start)); // an unterminated tail
    }
    return result;
}

// A broken invariant is counted and the checks go on, so one run reports all that fail.
int failures = 0;

void expect(bool condition, const std::string& what) {
    if (!condition) {
        std::cerr << "invariant broken: " << what << "\n";
        ++failures;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: report_invariants EMPIRES STDOUT PLAIN ANSI\n";
        return 2;
    }
    int empires = std::stoi(argv[1]);
    std::string console = readWholeFile(argv[2]);
    std::string plain = readWholeFile(argv[3]);
    std::string ansi = readWholeFile(argv[4]);

    expect(withoutEscapes(ansi) == plain, "the ANSI file without escapes is the plain file");
    expect(ansi.rfind("\x1b[2J", 0) == 0, "the ANSI file begins with ESC [2J");
    // The search starts at byte 1 to pass over the sequence required at the start.
    expect(ansi.find("\x1b[2J", 1) == std::string::npos, "ESC [2J occurs once");
    const std::string ending = "\r\n\x1b[0m";
    // The size is tested first because the subtraction is unsigned and would wrap round for a
    // shorter file.
    expect(ansi.size() >= ending.size() &&
               ansi.compare(ansi.size() - ending.size(), ending.size(), ending) == 0,
           "the ANSI file ends with CR LF ESC [0m");
    // Other output may come before the report on the console, but nothing may follow it.
    expect(console.size() >= plain.size() &&
               console.compare(console.size() - plain.size(), plain.size(), plain) == 0,
           "the console ends with the plain file");
    std::vector<std::string> plainLines = lines(plain);
    expect(plain.size() >= 2 && plain.compare(plain.size() - 2, 2, "\r\n") == 0,
           "the plain file ends with CR LF");
    // Two empires, for example, need 42 lines. An unterminated tail would count as a line as well.
    expect(static_cast<int>(plainLines.size()) == 36 + 3 * empires,
           "the plain file has 36 + 3 x empires lines, found " + std::to_string(plainLines.size()));
    const std::string textLineStart = "\xB0\xB0\xBA";
    for (std::size_t n = 0; n < plainLines.size(); ++n) {
        const std::string& line = plainLines[n];
        // A line that opens with these three bytes may be wider than 79 columns but not narrower;
        // any other line must have exactly 79. Bytes count as columns, as code page 437 has one
        // byte per character.
        bool mayGrow = line.rfind(textLineStart, 0) == 0;
        expect(mayGrow ? line.size() >= 79 : line.size() == 79,
               "line " + std::to_string(n + 1) + " has " + std::to_string(line.size()) + " columns");
    }
    return failures == 0 ? 0 : 1;
}
