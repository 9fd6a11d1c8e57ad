// The whole program run: start-up, the banner, the phases in their fixed
// order, and the opening and closing of the report files.
#pragma once

// Creates the plain report file, then the ANSI report file; ends the run
// when either cannot be created.
void openReportFiles();

[[noreturn]] void runRanking();

// Every module's run state as a new run finds it: no file of the run, no
// lock, no failure pending, an empty configuration, table, history,
// standings and options. Start-up calls it, and so do the in-process
// harness, the fuzz targets and the benchmarks through it.
void resetRunState();

// Module initialisation in its fixed order, then the run. Ends the process
// with 0 after a run that met no failure, 1 after a failure, 2 after the
// usage message.
[[noreturn]] void startProgram(int argumentCount, char** arguments);
