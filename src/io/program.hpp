// Process services: the command line, the signals the run relies on,
// standard error, and the stop of the program.
#pragma once

#include "os/process.hpp"

inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// Keeps the command line (without the program's own name), makes a closed
// pipe an ordinary write failure instead of a fatal signal, lets SIGINT,
// SIGTERM and SIGHUP remove the run's temporary files before the process
// ends by the same signal, and puts the null device on a closed standard
// input, output or error, so that no file of the run takes their numbers.
void startPlatform(int argumentCount, char** arguments);
// Whether standard output was closed when the program started.
bool standardOutputWasClosed();

int commandArgumentCount();
// Argument number index, counted from 1.
const char* commandArgument(int index);

// The text for a failure code: the program's own codes (paths.hpp), else
// the operating system's text.
const char* failureText(int code);

// Writes "stelvix: " and the bytes, then a line end, to standard error.
void writeErrorLine(const char* bytes, int count);
// "stelvix: warning: <what><path>: <error text>" on standard error.
void warnOnStandardError(const char* what, const char* path, int code);

// Writes out what the console holds and ends the process. A run whose
// console output failed says so on standard error and exits 1 unless it
// already exits with a failure status.
[[noreturn]] void endRun(int code);
// Writes out what the console holds and ends the process with the code,
// adding nothing to standard error.
[[noreturn]] void endProcess(int code);
