// The process services of each system: the signals (on Windows the
// console's control events) that end a run, and the system's error texts.
#pragma once

// Lets the termination signals (on Windows the console's Ctrl+C, Ctrl+Break
// and close) call cleanup, which may only remove files, before the process
// ends the way they end it; a closed pipe becomes an ordinary write failure.
void catchTerminationSignals(void (*cleanup)());

// Holds SIGINT, SIGTERM and SIGHUP (the control events) back while the
// files are renamed into place, and lets them through again.
void holdTerminationSignals(bool hold);

// The operating system's text for an error number.
const char* errorText(int code);

// What ends a line on standard error: the system's own line end, so a log
// that takes both standard output and standard error has one kind.
#ifdef _WIN32
inline constexpr char errorLineEnd[] = "\r\n";
#else
inline constexpr char errorLineEnd[] = "\n";
#endif
