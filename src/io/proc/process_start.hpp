// The start of the process: the command line, the signals the run relies
// on, and the standard descriptors.
#pragma once

// Keeps the command line (without the program's own name), makes a closed
// pipe an ordinary write failure instead of a fatal signal, lets SIGINT,
// SIGTERM and SIGHUP remove the run's temporary files before the process
// ends by the same signal, and puts the null device on a closed standard
// input, output or error, so that no file of the run takes their numbers.
// A test's quick clock (quick_clock.hpp) is set here too.
void startPlatform(int argumentCount, char** arguments);
// Whether standard output was closed when the program started.
bool standardOutputWasClosed();

int commandArgumentCount();
// Argument number index, counted from 1.
const char* commandArgument(int index);
