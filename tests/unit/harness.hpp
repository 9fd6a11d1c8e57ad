// Drives whole runs and single modules in-process: a fake clock and a
// silent speaker, standard output captured, the process exit turned into a
// jump back to the test, and file operations that can be made to fail.
#pragma once

#include "platform/system.hpp"
#include "support/text.hpp"

#include <string>
#include <vector>

inline Text textFrom(const std::string& bytes) {
    Text text = textOf("");
    appendBytes(text, bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

inline std::string str(const Text& text) {
    return std::string(text.bytes, static_cast<std::size_t>(text.length));
}

struct RunResult {
    int status;
    std::string console;
    std::string errors;
    int speakerTones;
};

// A scratch folder, removed with everything in it when the object goes.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    std::string path(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> names() const;
    std::string root;
};

// Replaces the system calls for the lifetime of the object and restores the
// real ones afterwards.
struct FakeSystem {
    FakeSystem();
    ~FakeSystem();
};

// Runs the whole program with these arguments (without the program name).
RunResult runProgram(const std::vector<std::string>& arguments);

// Calls body with the process exit turned into a return of its status;
// -1 when body returned by itself.
int catchExit(void (*body)());

// Starts the modules a single phase needs (alarm, console) with no failure
// pending and an empty configuration.
void startModules();

// catchExit, then hands over what the console received meanwhile.
int callModule(void (*body)(), std::string& console);

// The kinds of file operation a failure can be injected into.
enum class Operation { open, read, write, close, sync, rename };

// Counts the file operations from now on; failAt > 0 makes the operation
// of that number fail (with EIO, or ENOSPC for a write).
void countOperations(int failAt, Operation only);
void countAllOperations(int failAt);
int operationsCounted();

// What each counted operation was and the path of the file it touched.
struct OperationRecord {
    Operation kind;
    std::string path;
    bool forWriting;
};
std::vector<OperationRecord> operationLog();
void stopCounting();

// Makes every write to standard output fail from now on (or not).
void failConsole(bool fail);

// Bytes that the console received since the last call, and standard error.
std::string takeConsole();
