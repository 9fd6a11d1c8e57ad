// The seam between the program and the operating system: every system call
// goes through this table, so tests can replace any entry (fake clock,
// silent speaker, injected file failures, an exit that returns to the test).
#pragma once

#include "os/open_flags.hpp"

#include <cstddef>
#include <cstdint>

enum class FileKind : std::uint8_t { regular, folder, link, device };

// What a folder's scan tells of an entry's kind: a regular file, anything
// else (a folder, a link, a device), or nothing (some file systems do not
// say: the entry's status tells).
enum class EntryKind : std::uint8_t { unknown, regular, other };

// What standard output is, for the console: a file or a pipe (the bytes as
// they are), a terminal that takes code page 437 bytes as they are (but
// 0x80 to 0x9F as control codes), a terminal whose locale uses UTF-8, or a
// console that the system layer writes in its own encoding (Windows).
enum class ConsoleKind : std::uint8_t { file, terminal, utf8Terminal, systemConsole };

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
    // How many names the file has (hard links); 1 where the system cannot tell.
    std::uint32_t links;
    // Its size in bytes (a sparse file's whole length); 0 for a device.
    long long size;
};

// The ids a process runs with, of its user and of its group: the real,
// the effective and the saved one of each.
struct ProcessIds {
    std::uint32_t users[3];
    std::uint32_t groups[3];
};

// The folder handle that stands for the current folder in the calls that
// take a folder and a name.
inline constexpr int currentFolderHandle = -100;

// How a rename treats its target: it replaces one that is there, fails
// when one is there (absent), or swaps the two files, which both must be
// (exchange). Where a system cannot do the last two it fails with ENOSYS.
enum class RenameMode : std::uint8_t { replace, absent, exchange };

struct SystemCalls {
    // flags are the POSIX open flags (see open_flags.hpp).
    int (*open)(const char* path, int flags, unsigned permissions);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    // Moves a file's position to offset bytes from its start, so that the
    // next read starts there: 0, or -1 with errno.
    int (*seek)(int fd, long long offset);
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*close)(int fd);
    int (*sync)(int fd);
    int (*fileStatus)(int fd, FileStatus* status);
    int (*changeMode)(int fd, unsigned permissions);
    // Status of the file a path names, links followed.
    int (*pathStatus)(const char* path, FileStatus* status);
    // The name of the next entry of a folder opened with O_DIRECTORY (valid
    // until the next call), or nullptr at the end or on a failure, and its
    // kind as the scan tells it, a link as itself. One folder is scanned at
    // a time.
    const char* (*nextFolderEntry)(int fd, EntryKind* kind);
    // An exclusive lock on an open file without waiting: 0, or -1 with
    // errno (EWOULDBLOCK while another process holds it).
    int (*lockFile)(int fd);
    // Milliseconds from an arbitrary start, never going back.
    long long (*monotonicMillis)();
    ConsoleKind (*consoleKind)(int fd);
    // Seconds value 0..59 of the time of day.
    int (*clockSecond)();
    // Seconds since 1970-01-01 00:00 UTC, for the time a page was made.
    long long (*epochSeconds)();
    // An environment variable's value, or nullptr when it is not set.
    const char* (*environmentValue)(const char* name);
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
    // The folder the run runs in, as an absolute path: 0, or -1 with errno.
    int (*currentFolder)(char* buffer, size_t size);
    // The calls on one name in a folder opened with O_DIRECTORY (or
    // currentFolderHandle), so that the folder checked is the folder used.
    // A name is one part of a path, without a separator.
    int (*openAt)(int folder, const char* name, int flags, unsigned permissions);
    // Status of the entry itself: a symbolic link is not followed.
    int (*statusAt)(int folder, const char* name, FileStatus* status);
    ssize_t (*readLinkAt)(int folder, const char* name, char* buffer, size_t size);
    int (*renameAt)(int fromFolder, const char* from, int toFolder, const char* to, RenameMode mode);
    int (*unlinkAt)(int folder, const char* name);
    // A second handle on the same open file (one lock, one position).
    int (*duplicate)(int fd);
    // Fills the buffer from the system's random source: 0, or -1 with errno.
    int (*randomBytes)(void* buffer, size_t size);
    // The permission bits a new file does not get (the umask).
    unsigned (*creationMask)();
    // The user that stands for every user a user namespace cannot show
    // (the overflow uid, usually 65534); no such user where there is none.
    std::uint32_t (*overflowUserId)();
    // The steps of a root run's switch to another user, each checked by
    // its caller: the user's supplementary groups from the user database
    // (initgroups), with its primary group in group (ENOENT when the
    // database has no such user); the group ids; the user ids (as root,
    // each sets the real, effective and saved id at once); and the ids the
    // process then has. Each returns 0, or -1 with errno; where the system
    // has no users (Windows) each fails with ENOSYS.
    int (*takeUserGroups)(std::uint32_t user, std::uint32_t* group);
    int (*setGroupIds)(std::uint32_t group);
    int (*setUserIds)(std::uint32_t user);
    int (*processIds)(ProcessIds* ids);
};

// The table in force; starts with the real operating-system calls.
extern SystemCalls systemCalls;
// The real calls, for restoring the table or for wrappers that forward to them.
extern const SystemCalls realSystemCalls;
