// Players' text on standard error: C0, DEL and C1 controls show as "?", C1
// as the locale's terminal takes it (raw bytes 0x80-0x9F, or U+0080-U+009F
// under UTF-8), in every line that quotes a name or a word from a file.
#include "io/file/error_line.hpp"
#include "os/locale.hpp"
#include "os/process.hpp"

#include "harness.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// LC_ALL outranks LANG and the other LC_ variables, so the result does not depend on what the
// machine running the tests has set.
void setLocaleVariable(const char* value) {
#ifdef _WIN32
    _putenv_s("LC_ALL", value);
#else
    setenv("LC_ALL", value, 1);
#endif
}

void unsetLocaleVariable() {
#ifdef _WIN32
    // On Windows an empty value removes the variable, so this matches unsetenv below.
    _putenv_s("LC_ALL", "");
#else
    unsetenv("LC_ALL");
#endif
}

// The locales of the tests and the form of C1 each gives; Windows asks its
// console instead, so there only the form it reports is checked.
struct LocaleCase {
    const char* locale;
    C1Form form;
};
const LocaleCase locales[] = {{"C", C1Form::rawBytes}, {"C.UTF-8", C1Form::utf8}};

// What each form shows of the bytes.
struct Shown {
    std::string rawBytes;
    std::string utf8;
    std::string none;
    // Any form other than the two named gives the text for none. The result refers into this
    // Shown, which must outlive its use.
    const std::string& in(C1Form form) const {
        return form == C1Form::rawBytes ? rawBytes : form == C1Form::utf8 ? utf8 : none;
    }
};

// The environment and the current folder belong to the whole process, so each test saves both and
// puts them back, or later tests would run with the last locale set here.
class PlayerText : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("LC_ALL");
        hadLocale = old != nullptr;
        // The text is copied because a later change to the environment may invalidate the pointer
        // from getenv. Null is kept apart in hadLocale, since a string cannot be built from it.
        oldLocale = hadLocale ? old : "";
        startFolder = std::filesystem::current_path();
        // The cases use bare file names such as players.idx, which resolve here and appear without
        // a path in the expected messages.
        std::filesystem::current_path(folder.root);
    }
    void TearDown() override {
        // This runs before the members are destroyed, so the process has left the scratch folder
        // by the time folder goes.
        std::filesystem::current_path(startFolder);
        if (hadLocale) {
            setLocaleVariable(oldLocale.c_str());
        } else {
            unsetLocaleVariable();
        }
    }
    // Sets the locale; the form of C1 it gives.
    static C1Form useLocale(const LocaleCase& locale) {
        setLocaleVariable(locale.locale);
        // Asked only after the variable is set, so the answer belongs to this case.
        C1Form form = c1FormOfLocale();
#ifndef _WIN32
        EXPECT_EQ(form, locale.form) << locale.locale;
#endif
        return form;
    }
    FakeSystem fake;
    ScratchFolder folder;
    std::filesystem::path startFolder;
    bool hadLocale = false;
    std::string oldLocale;
};

TEST_F(PlayerText, ControlsShowAsQuestionMarks) {
    // For the bytes C2 9B, the raw form masks only 9B and keeps C2, UTF-8 turns the pair into one
    // "?", and the last form keeps both. Bytes 7E and A0 lie just outside the masked ranges. A
    // literal is split after \x9B because the digits that follow would otherwise join the escape.
    const struct {
        const char* name;
        std::string bytes;
        Shown shown;
    } cases[] = {
        {"plain", "Vael", {"Vael", "Vael", "Vael"}},
        {"C0 and DEL", "a\x07\x1B[2Jb\x7F", {"a??[2Jb?", "a??[2Jb?", "a??[2Jb?"}},
        {"raw CSI",
         "x\x9B"
         "31m",
         {"x?31m",
          "x\x9B"
          "31m",
          "x\x9B"
          "31m"}},
        {"U+009B",
         "x\xC2\x9B"
         "31m",
         {"x\xC2?31m", "x?31m",
          "x\xC2\x9B"
          "31m"}},
        {"raw bounds", "\x80\x9F\xA0\x7E", {"??\xA0\x7E", "\x80\x9F\xA0\x7E", "\x80\x9F\xA0\x7E"}},
        {"UTF-8 bounds",
         "\xC2\x80\xC2\x9F\xC2\xA0\xC2\x7F",
         {"\xC2?\xC2?\xC2\xA0\xC2?", "??\xC2\xA0\xC2?", "\xC2\x80\xC2\x9F\xC2\xA0\xC2?"}},
        {"letters",
         "\xC3\xA9t\xC4\x9E\x82",
         {"\xC3\xA9t\xC4??", "\xC3\xA9t\xC4\x9E\x82", "\xC3\xA9t\xC4\x9E\x82"}},
        {"C2 at the end", "x\xC2", {"x\xC2", "x\xC2", "x\xC2"}},
    };
    for (const LocaleCase& locale : locales) {
        C1Form form = useLocale(locale);
        for (const auto& c : cases) {
            // The line starts with "[" to show that the masked text is added after what is already
            // there.
            Text line = textOf("[");
            appendPlayerText(line, c.bytes.data(), static_cast<int>(c.bytes.size()));
            EXPECT_EQ(str(line), "[" + c.shown.in(form)) << locale.locale << ": " << c.name;
        }
    }
}

std::string configFile() {
    return "Sysop\r\nscores.lst\r\nranking.txt\r\nranking.ans\r\nplayers.idx\r\n"
           "15\r\n1\r\n14\r\n1\r\n11\r\n1\r\n1\r\n0\r\n8\r\n0\r\n12\r\n1\r\n";
}

// Rows differ only in their names. With no names, the header is followed directly by the closing
// dashes.
std::string listingOf(const std::vector<std::string>& names) {
    std::string text = "\r\n\r\n\r\n\r\nGame 1, turn 4\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    for (std::string name : names) {
        // Pads to 23 bytes, not characters, and would cut a longer name. "Newcomer" gets 15
        // blanks; the expected messages quote names without them.
        name.resize(23, ' ');
        text += name + "  1      5                     100\r\n";
    }
    return text + "---\r\n";
}

std::string indexOf(const std::vector<std::string>& names) {
    std::string text;
    for (std::string name : names) {
        name.resize(23, ' ');
        text += name + "\r\n100\r\n5\r\n";
    }
    return text + "---\r\n";
}

// Every line that quotes a player's name, or a word of the index, in both
// locales. @ stands for the name as the locale shows it, # for the name
// given to --forget.
TEST_F(PlayerText, EveryLineThatQuotesAPlayerMasksIt) {
    // Holds C1 both ways, a lone 9B and the pair C2 9B, so each locale masks one part that the
    // other treats differently.
    const std::string name =
        "Evil\x9B"
        "2J\xC2\x9Bx";
    const Shown named = {"Evil?2J\xC2?x",
                         "Evil\x9B"
                         "2J?x",
                         "Evil\x9B"
                         "2J\xC2\x9Bx"};
    // The final ESC is a C0 control, so it becomes "?" in all three forms.
    const std::string ghost = "Ghost\x9B\xC2\x9B\x1B";
    const Shown ghostShown = {"Ghost?\xC2??", "Ghost\x9B??", "Ghost\x9B\xC2\x9B?"};
    std::vector<std::string> nineteen;
    for (int i = 1; i <= 19; ++i) {
        nineteen.push_back("E" + std::to_string(i));
    }
    // Twenty names fill the index exactly, so Newcomer in the listing makes 21 and the run must
    // refuse. The name with controls comes last, at the end of the long list.
    std::vector<std::string> twenty = nineteen;
    twenty.push_back(name);
    const struct {
        const char* what;
        std::string index;
        std::string listing;
        std::vector<std::string> arguments;
        std::string errors;
    } cases[] = {
        {"no row for",
         indexOf({name}),
         listingOf({}),
         {},
         "stelvix: warning: scores.lst: no row for @ (kept with 0; --forget removes it)"},
        {"no empire named",
         indexOf({name}),
         listingOf({}),
         {"--forget=" + ghost},
         "stelvix: players.idx: no empire named \"#\"; it holds @"},
        {"comes back as new",
         indexOf({name}),
         listingOf({name}),
         {"--forget=" + name},
         "stelvix: warning: scores.lst: @ is still in the listing: it comes back as new"},
        {"in the index but not in the listing",
         indexOf(twenty),
         listingOf({"Newcomer"}),
         {},
         "stelvix: scores.lst: 21 empires, at most 20 fit: 20 from players.idx, 1 new in scores.lst; in "
         "players.idx but not in scores.lst: E1, E2, E3, E4, E5, E6, E7, E8, E9, E10, E11, E12, E13, E14, "
         "E15, "
         "E16, E17, E18, E19, @"},
        {"a word that is not a number",
         "Evil\r\n" + name + "\r\n5\r\n---\r\n",
         listingOf({}),
         {},
         "stelvix: players.idx: line 2: \"@\" is not a number"},
    };
    for (const LocaleCase& locale : locales) {
        C1Form form = useLocale(locale);
        for (const auto& c : cases) {
            // Files left by the previous run would otherwise carry over into this case.
            for (const std::string& file : folder.names()) {
                std::filesystem::remove_all(folder.path(file));
            }
            folder.write("stelvix.cfg", configFile());
            folder.write("players.idx", c.index);
            folder.write("scores.lst", c.listing);
            std::vector<std::string> arguments = {"stelvix.cfg"};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            RunResult result = runProgram(arguments);
            std::string expected = c.errors;
            // Each search starts again from the front, so this ends only because no shown text
            // contains "@". Nor may the name's text contain "#", which the next loop replaces.
            for (std::size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@')) {
                expected.replace(at, 1, named.in(form));
            }
            for (std::size_t at = expected.find('#'); at != std::string::npos; at = expected.find('#')) {
                expected.replace(at, 1, ghostShown.in(form));
            }
            // Compares the whole of standard error, so an extra line fails the case too.
            EXPECT_EQ(result.errors, expected + errorLineEnd) << locale.locale << ": " << c.what;
        }
    }
}

} // namespace
