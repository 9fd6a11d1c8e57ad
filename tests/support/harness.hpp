// Drives whole runs and single modules in-process, on the fake system.
#pragma once

#include "fake_system.hpp"
#include "files.hpp"

#include <string>
#include <vector>

struct RunResult {
    int status;
    std::string console;
    std::string errors;
    int speakerTones;
};

// Runs the whole program with these arguments (without the program name).
RunResult runProgram(const std::vector<std::string>& arguments);

// Starts the modules a single phase needs (alarm, console) with no failure
// pending and an empty configuration.
void startModules();

// catchExit, then hands over what the console received meanwhile.
int callModule(void (*body)(), std::string& console);
