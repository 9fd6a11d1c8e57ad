// The program's options in one table.
#include "state/options.hpp"
#include "support/text.hpp"

#include <cstring>

// Looks options up by scanning optionTable, by typed word or by file kind, and hands out pointers
// into that constant table.
const OptionRow* optionOf(const char* argument) {
    for (const OptionRow& row : optionTable) {
        std::size_t length = std::strlen(row.word);
        // The character after the word decides: "--site-url=x" starts with "--site", but '-'
        // follows there, not '=', so that row is passed over.
        if (sameStringStart(argument, row.word, length) &&
            (row.value != nullptr ? argument[length] == '=' : argument[length] == '\0')) {
            return &row;
        }
    }
    return nullptr;
}

const OptionRow* optionWithoutValue(const char* argument) {
    for (const OptionRow& row : optionTable) {
        if (row.value != nullptr && sameString(argument, row.word)) {
            return &row;
        }
    }
    return nullptr;
}

const OptionRow* optionFor(RunFileKind kind) {
    for (const OptionRow& row : optionTable) {
        // Rows that take no file still carry a kind ("--undo" has index), so the kind alone would
        // match them.
        if (takesFile(row) && row.file == kind) {
            return &row;
        }
    }
    return nullptr;
}
