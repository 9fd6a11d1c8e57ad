// An in-memory file system behind the system-call seam, so that a whole
// run can be timed without the disk: files are byte strings, standard
// output is counted and dropped, and the exit returns to the caller.
#pragma once

#include <string>

void installMemoryFiles();
void putMemoryFile(const std::string& path, const std::string& bytes);
std::string memoryFile(const std::string& path);
// Runs the program with the given configuration name; returns its status.
int runInMemory(const char* configName);
