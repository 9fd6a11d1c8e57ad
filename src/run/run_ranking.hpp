// The whole program run: start-up, the banner, the phases in their fixed
// order, and the opening and closing of the report files.
#pragma once

[[noreturn]] void runRanking();

// The run as a new run finds it: no file of an earlier run staged, no
// lock held, no failure remembered, and a new run's state. Start-up calls it,
// and so do the in-process harness, the fuzz targets and the benchmarks
// through it.
void startRunState();

// Module initialisation in its fixed order, then the run. Ends the process
// with 0 after a run that met no failure, 1 after a failure, 2 after the
// usage message.
[[noreturn]] void startProgram(int argumentCount, char** arguments);
