// Sorts the command-line words into switches and plain arguments.
#include "run/arguments.hpp"

#include "platform/program.hpp"

Text switches[maxArguments];
std::uint8_t switchCount;
Text plainArgs[maxArguments];
std::uint8_t plainArgCount;

void collectArguments() {
    for (int place = 0; place < maxArguments; ++place) {
        clearText(switches[place]);
        clearText(plainArgs[place]);
    }
    switchCount = 0;
    plainArgCount = 0;
    for (int index = 1; index <= commandArgumentCount(); ++index) {
        const char* argument = commandArgument(index);
        if (argument[0] == '/' || argument[0] == '-') {
            if (switchCount < maxArguments) {
                Text& stored = switches[switchCount++];
                appendLiteral(stored, argument + 1);
                upperCase(stored);
            }
        } else if (plainArgCount < maxArguments) {
            appendLiteral(plainArgs[plainArgCount++], argument);
        }
    }
}
