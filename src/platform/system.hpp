// The seam between the program and the operating system: every system call
// goes through this table, so tests can replace any entry (fake clock,
// silent speaker, injected file failures, an exit that returns to the test).
#pragma once

#include "platform/open_flags.hpp"

#include <cstddef>
#include <cstdint>

enum class FileKind : std::uint8_t { regular, folder, link, device };

// What the program asks of a file's status, the same on every system.
struct FileStatus {
    FileKind kind;
    // The permission bits (07777); 0 where the system has none.
    unsigned permissions;
    // Together they name one file: the same pair is the same file.
    std::uint64_t device;
    std::uint64_t inode;
    // The user who owns the file; 0 where the system has no owners.
    std::uint32_t owner;
};

struct SystemCalls {
    // flags are the POSIX open flags (see open_flags.hpp).
    int (*open)(const char* path, int flags, unsigned permissions);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*close)(int fd);
    int (*sync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*fileStatus)(int fd, FileStatus* status);
    // Status of the path itself: a symbolic link is not followed.
    int (*linkStatus)(const char* path, FileStatus* status);
    ssize_t (*readLink)(const char* path, char* buffer, size_t size);
    int (*changeMode)(int fd, unsigned permissions);
    // Status of the file a path names, links followed.
    int (*pathStatus)(const char* path, FileStatus* status);
    // Folder entries into buffer as records of the Linux getdents64 layout
    // (inode 8 bytes, offset 8, record length 2, type 1, NUL-terminated
    // name, padded to 8); returns the bytes filled, 0 at the end.
    long (*folderEntries)(int fd, void* buffer, size_t size);
    // An exclusive lock on an open file without waiting: 0, or -1 with
    // errno (EWOULDBLOCK while another process holds it).
    int (*lockFile)(int fd);
    bool (*processExists)(long processId);
    // Milliseconds from an arbitrary start, never going back.
    long long (*monotonicMillis)();
    int (*isTerminal)(int fd);
    long (*processId)();
    // Seconds value 0..59 of the time of day.
    int (*clockSecond)();
    // A short sleep between polls of the clock.
    void (*pause)();
    void (*speakerOn)(int hertz);
    void (*speakerOff)();
    // Must not return; the real one ends the process.
    void (*exitProcess)(int code);
    // The user the run runs as (its effective user), the owner files of its
    // own carry; 0 where the system has no owners.
    std::uint32_t (*userId)();
    // 0 when the run may create and remove entries in the folder, else -1
    // with errno.
    int (*folderWritable)(const char* path);
    // Clears O_NONBLOCK on an open file, so writes wait as usual.
    int (*makeBlocking)(int fd);
    // Opens the null device on each of the standard descriptors 0, 1 and 2
    // that is closed, so no file of the run can take its number; returns
    // the closed ones as bits (1 for standard input, 2 for standard output,
    // 4 for standard error).
    int (*guardStandardStreams)();
};

// The table in force; starts with the real operating-system calls.
extern SystemCalls systemCalls;
// The real calls, for restoring the table or for wrappers that forward to them.
extern const SystemCalls realSystemCalls;
