// Sorting the command line into switches and plain arguments.
#include "state/arguments.hpp"

#include "files.hpp"
#include "io/path/kept_walks.hpp"
#include "io/proc/process_start.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The command line as the run collects it, kept in one place as the run
// keeps it.
CommandLine commandLine;

// The words go in behind a program name, as in a real argv. The result refers to the one shared
// commandLine, so a caller must finish its checks before the next call overwrites it.
const CommandLine& collect(Words words) {
    words.insert(words.begin(), "stelvix");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // The pointers lead into the strings of words, so words must not change from here on. The
    // closing null is not counted in the argc below, while the program name is.
    argv.push_back(nullptr);
    startPlatform(static_cast<int>(words.size()), argv.data());
    // Cleared on every call, so that counts and texts of an earlier case cannot pass for results
    // of this one.
    commandLine = {};
    collectArguments(commandLine);
    return commandLine;
}

Words listed(const Text* list, int count) {
    Words words;
    for (int i = 0; i < count; ++i) {
        words.emplace_back(list[i].bytes, static_cast<std::size_t>(list[i].length));
    }
    return words;
}

struct Case {
    Words arguments;
    Words plain;
    Words switchesSeen;
};

TEST(Arguments, SortsSwitchesFromPlainArguments) {
    // A leading / or - marks a switch and is dropped, and the rest goes to upper case: "/Ab1-c"
    // gives "AB1-C". A slash further in leaves the argument plain, as in "x/y".
    const Case cases[] = {
        {{}, {}, {}},
        {{"Config.Cfg"}, {"Config.Cfg"}, {}},
        {{"/x", "-debug"}, {}, {"X", "DEBUG"}},
        {{"/", "-"}, {}, {"", ""}},
        {{""}, {""}, {}},
        {{"a", "/b", "c"}, {"a", "c"}, {"B"}},
        {{"/Ab1-c"}, {}, {"AB1-C"}},
        {{"+x", "\\y", "x/y"}, {"+x", "\\y", "x/y"}, {}},
    };
    for (const Case& c : cases) {
        const CommandLine& line = collect(c.arguments);
        EXPECT_EQ(listed(line.plainArgs, line.plainArgCount), c.plain);
        EXPECT_EQ(listed(line.switches, line.switchCount), c.switchesSeen);
        // Every place past the counts holds the empty text.
        for (int i = line.plainArgCount; i < maxArguments; ++i) {
            EXPECT_EQ(line.plainArgs[i].length, 0);
        }
        for (int i = line.switchCount; i < maxArguments; ++i) {
            EXPECT_EQ(line.switches[i].length, 0);
        }
    }
}

TEST(Arguments, IgnoresArgumentsPastTheThirtiethOfEachKind) {
    Words words;
    // The kinds alternate, so p30 and /s30 are words 59 and 60 of 70; one shared limit of 30 would
    // already end at /s15.
    for (int i = 1; i <= 35; ++i) {
        words.push_back("p" + std::to_string(i));
        words.push_back("/s" + std::to_string(i));
    }
    const CommandLine& line = collect(words);
    ASSERT_EQ(line.plainArgCount, 30);
    ASSERT_EQ(line.switchCount, 30);
    EXPECT_EQ(listed(line.plainArgs, 30).back(), "p30");
    EXPECT_EQ(listed(line.switches, 30).back(), "S30");
}

TEST(Arguments, KeepsTheFirst255BytesOfALongArgument) {
    const CommandLine& line = collect({std::string(300, 'c')});
    EXPECT_EQ(listed(line.plainArgs, line.plainArgCount), Words{std::string(255, 'c')});
}

// A word beginning with "/" names the configuration when the walk of its
// path finds something that is not a folder there, or a path longer than
// the run takes (opening it then says so); a folder or nothing is a switch.
TEST(Arguments, AWordBeginningWithASlashNamesAFileItsWalkFinds) {
    ScratchFolder folder;
    folder.write("game.cfg", "x");
    const std::string file = folder.path("game.cfg");
    const std::string missing = folder.path("missing.cfg");
    const std::string overlong = folder.path(std::string(maxPath, 'x'));
    if (file[0] != '/') {
        GTEST_SKIP() << "the scratch folder's path does not begin with \"/\" here (a drive letter)";
    }
    const Case cases[] = {
        {{file}, {file}, {}},
        {{folder.root}, {}, {folder.root.substr(1)}},
        {{missing}, {}, {missing.substr(1)}},
        {{overlong}, {overlong.substr(0, maxText)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        const CommandLine& line = collect(c.arguments);
        EXPECT_EQ(listed(line.plainArgs, line.plainArgCount), c.plain);
        Words upper;
        for (std::string word : c.switchesSeen) {
            for (char& ch : word) {
                ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
            }
            upper.push_back(word);
        }
        EXPECT_EQ(listed(line.switches, line.switchCount), upper);
        startKeptWalks();
    }
}

} // namespace
