// A fake operating system behind the seam: a clock where every reading is
// a new second, a silent speaker, standard output and standard error
// captured, the process exit turned into a jump back to the test, and file
// operations that can be counted and made to fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Replaces the system calls for the lifetime of the object and restores the
// real ones afterwards.
struct FakeSystem {
    FakeSystem();
    ~FakeSystem();
};

// Calls body with the process exit turned into a return of its status;
// -1 when body returned by itself.
int catchExit(void (*body)());

// The kinds of file operation a failure can be injected into.
enum class Operation { open, read, write, close, sync, rename, remove };

// Counts the file operations from now on; failAt > 0 makes the operation
// of that number fail (with EIO, or ENOSPC for a write).
void countOperations(int failAt, Operation only);
void countAllOperations(int failAt);
// The same, counting only the operations on files opened for writing (the
// run's temporaries and devices), not on folders, inputs or locks.
void countWritingOperations(int failAt, Operation only);
int operationsCounted();

// What each counted operation was and the path of the file it touched
// (" (lock)" after it for the second handle that holds a file's lock).
struct OperationRecord {
    Operation kind;
    std::string path;
    bool forWriting;
    // The permission bits an open asked for a file it may create.
    unsigned permissions;
    // The new name a rename gave it ("" for any other operation).
    std::string target;
};
std::vector<OperationRecord> operationLog();
void stopCounting();

// Makes every write to a file whose path begins with this prefix fail with
// ENOSPC from now on (up to four prefixes at a time). A folder's prefix
// takes in the temporary files written there too.
void failWritesTo(const std::string& path);
void stopFailingWrites();

// Calls action once, right before the next operation of the kind on a
// path that ends with pathEnd is made: another process's move between two
// calls of the run, without racing.
void beforeOperation(Operation kind, const std::string& pathEnd, void (*action)());

// The next random bytes drawn give these values, 8 bytes each (one
// temporary's name), highest first; up to 64 of them; then real random
// bytes again.
void fixRandomValues(const std::vector<unsigned long long>& values);

// Makes every write to standard output fail from now on (or not).
void failConsole(bool fail);

// Bytes that the console received since the last call.
std::string takeConsole();
// Bytes that standard error received since the last call.
std::string takeErrors();
// Tones the speaker sounded since the last call.
int takeTones();

// The switch to another user is never made for real. The fake's user
// database holds the one entry given (none at first); each step is logged
// ("groups 5", "gid 60", "uid 5", "ids") and succeeds unless it is the one
// made to fail (1 to 4, in that order, with errno code); once the user ids
// are set, the run's user is that user, and the ids reported are the
// user's and the group's, or the ones given.
void fakeUserEntry(std::uint32_t user, std::uint32_t group);
// The fake switch as a new FakeSystem starts it: no entry, no failing
// step, not switched, nothing logged.
void resetFakeUsers();
void failSwitchStep(int step, int code);
void reportIdsAfterSwitch(const std::uint32_t (&users)[3], const std::uint32_t (&groups)[3]);
// The steps since the last call, one a line, and how many file operations
// had been counted when the user ids were set (-1 when they were not).
std::string takeSwitchSteps();
int operationsBeforeSwitch();
// Files opened at a path that ends with pathEnd belong to owner, as their
// handle's status tells (one such path at a time; an empty one for none).
void reportOwner(const std::string& pathEnd, std::uint32_t owner);
