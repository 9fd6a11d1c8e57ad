// The end of the process: the console written out, the locks and the
// temporaries let go, the exit status.
#pragma once

inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// Writes out what the console holds and ends the process. A run whose
// console output failed says so on standard error and exits 1 unless it
// already exits with a failure status.
[[noreturn]] void endRun(int code);
// Writes out what the console holds and ends the process with the code,
// adding nothing to standard error.
[[noreturn]] void endProcess(int code);
