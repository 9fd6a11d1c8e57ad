// The texts the program prints without a run.
#include "run/help.hpp"

#include "io/file/error_line.hpp"
#include "io/proc/console.hpp"
#include "state/arguments.hpp"
#include "state/options.hpp"
#include "support/version.hpp"

namespace {

// Builds the texts that stand in for a run: help, version, and a hint about a path that was not
// taken. The help is a fixed head and tail around lines made from the option table, so a new row
// there shows up without a change here. Help and version go to standard output, the hint to the
// error stream.
constexpr char helpHead[] =
    "Usage: stelvix CONFIG_FILE [OPTION]...\n"
    "Ranks the empires of a Kyvorath score listing by ID, planets and production,\n"
    "beside last turn's values, in a plain report, an ANSI report and on stdout.\n"
    "\n"
    "Options:\n";

constexpr char helpTail[] =
    "Other words beginning with \"-\", or with \"/\" where no such file exists,\n"
    "are ignored.\n"
    "\n"
    "Exit status:\n"
    "  0  the run finished and every file was written\n"
    "  1  the run stopped and changed no file, or standard output failed\n"
    "  2  no configuration file was named\n"
    "\n"
    "See stelvix(1) for the files and every message.\n";

// One line for each option of the table, its help in a column.
void writeOptionLines() {
    // The column counts the two leading blanks: "  --check" is 9 characters and gets 9 more. A
    // help text that runs onto a second line has to bring its own 18 blanks.
    constexpr int wordWidth = 18;
    for (const OptionRow& option : optionTable) {
        Text line = textOf("  ");
        appendLiteral(line, option.word);
        if (option.value != nullptr) {
            appendChar(line, '=');
            appendLiteral(line, option.value);
        }
        // A word that already fills the column gets no blank at all, so option words with their
        // value must stay shorter than it.
        while (line.length < wordWidth) {
            appendChar(line, ' ');
        }
        appendLiteral(line, option.help);
        consoleWriteText(line);
        consoleWriteLiteral("\n");
    }
}

} // namespace

void writeHelpOrVersion(bool help) {
    if (help) {
        consoleWriteLiteral(helpHead);
        writeOptionLines();
        consoleWriteLiteral(helpTail);
        return;
    }
    consoleWriteLiteral("stelvix (");
    consoleWriteLiteral(programName);
    consoleWriteLiteral(") ");
    consoleWriteLiteral(programVersion);
    consoleWriteLiteral("\nCopyright (C) ");
    consoleWriteLiteral(copyrightHolder);
    consoleWriteLiteral("\n");
}

void writeUsageHint(const CommandLine& commandLine) {
    // An empty word means no argument looked like a path that failed, and the usage line then
    // stands alone.
    if (commandLine.unusedPathWord.length == 0) {
        return;
    }
    // Works on a copy, since the command line is read-only here; the path comes first, then the
    // reason it was not taken.
    Text line = commandLine.unusedPathWord;
    appendLiteral(line, ": ");
    appendLiteral(line, failureText(commandLine.unusedPathFailure));
    appendLiteral(line, " (a word beginning with \"/\" names the configuration file only when it exists)");
    writeErrorLine(line.bytes, line.length);
}
