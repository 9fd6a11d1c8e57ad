// Process services: the command line, the signals the run relies on, and
// the stop of the program.
#pragma once

inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// Keeps the command line (without the program's own name) and makes a
// closed pipe an ordinary write failure instead of a fatal signal.
void startPlatform(int argumentCount, char** arguments);

int commandArgumentCount();
// Argument number index, counted from 1.
const char* commandArgument(int index);

// Writes out what the console holds and ends the process. A run whose
// console output failed says so on standard error and exits 1 unless it
// already exits with a failure status.
[[noreturn]] void stopProgram(int code);
