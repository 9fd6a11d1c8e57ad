// The texts the program prints without a run.
#include "run/help.hpp"

#include "io/console.hpp"
#include "io/program.hpp"
#include "run/arguments.hpp"
#include "run/run_files.hpp"
#include "support/version.hpp"

namespace {

constexpr char helpHead[] =
    "Usage: stelvix CONFIG_FILE [OPTION]...\n"
    "Ranks the empires of a Kyvorath score listing by ID, planets and production,\n"
    "beside last turn's values, in a plain report, an ANSI report and on stdout.\n"
    "\n"
    "Options:\n";

constexpr char helpTail[] =
    "  --check         do the whole run, every file written and synced, then\n"
    "                  remove them instead of replacing the old ones\n"
    "  --help          print this help and exit\n"
    "  --version       print the version and exit\n"
    "Other words beginning with \"-\", or with \"/\" where no such file exists,\n"
    "are ignored.\n"
    "\n"
    "Exit status:\n"
    "  0  the run finished and every file was written\n"
    "  1  the run stopped and changed no file, or standard output failed\n"
    "  2  no configuration file was named\n"
    "\n"
    "See stelvix(1) for the files and every message.\n";

} // namespace

void writeHelpOrVersion(bool help) {
    if (help) {
        consoleWriteLiteral(helpHead);
        writeFileOptionHelp();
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

void writeUsageHint() {
    if (unusedPathWord.length == 0) {
        return;
    }
    Text line = unusedPathWord;
    appendLiteral(line, ": ");
    appendLiteral(line, errorText(unusedPathFailure));
    appendLiteral(line, " (a word beginning with \"/\" names the configuration file only when it exists)");
    writeErrorLine(line.bytes, line.length);
}
