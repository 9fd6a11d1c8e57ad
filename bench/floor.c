/* The floor: what any program producing stelvix's output must at least do,
 * with the care a run owes its files, each call once. C and libc only.
 *   - the lock beside the index: opened without following a link, checked
 *     to be a plain file (one status call on the handle), taken with flock;
 *   - the safe walk of each input: the folder's status once (whose owner
 *     and bits a walk checks, with the user's ID), then each input opened
 *     without following a link and checked through its handle, read whole;
 *     the index read once, for the merge and the undo record both;
 *   - one status call for each other file the run replaces (its old
 *     permission bits), one scan of the folder for stale temporaries;
 *   - locked random temporaries: the randomness drawn once, each temporary
 *     created 0600 and exclusive beside its target, locked through its own
 *     handle (no second one), given the old bits, written, the index's
 *     synced; the reports, the undo record and the index, four in all;
 *   - the commit: each temporary swapped with its target by renameat2
 *     (RENAME_EXCHANGE), the index last, the folder synced, then each old
 *     file (now under the temporary's name) removed and its handle closed;
 *   - the console bytes in one write.
 * The bytes written are the very bytes stelvix writes, compiled in from
 * reference files.
 *   floor CONFIG LISTING INDEX PLAIN ANSI UNDO */
#define _GNU_SOURCE
#include "floor_bytes.h"

#include <fcntl.h>
#include <stdio.h> /* renameat2 */
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { staged = 4 };

static char scratch[1 << 16];

static void fail(void) {
    exit(1);
}

/* Opens an input as the safe walk does and reads it whole; returns its
 * permission bits. */
static mode_t readInput(const char* path, uid_t user, const struct stat* folder) {
    int fd = openat(AT_FDCWD, path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        fail();
    }
    /* A step into a file another user owns, from a folder others may write. */
    if (status.st_uid != user && status.st_uid != 0 && (folder->st_mode & S_IWOTH) != 0) {
        fail();
    }
    while (read(fd, scratch, sizeof scratch) > 0) {
    }
    close(fd);
    return status.st_mode & 0777;
}

static void writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        ssize_t put = write(fd, bytes, size);
        if (put <= 0) {
            fail();
        }
        bytes += put;
        size -= (size_t)put;
    }
}

/* One look at the folder's names, as a run looks for stale temporaries:
 * its records read straight into a buffer, as the program reads them. */
static void scanFolder(void) {
    static char records[4096];
    int folder = openat(AT_FDCWD, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        fail();
    }
    while (syscall(SYS_getdents64, folder, records, sizeof records) > 0) {
    }
    close(folder);
}

struct Staged {
    const char* target;
    const unsigned char* bytes;
    size_t size;
    int durable;
    mode_t bits;
    char name[40];
    int fd;
};

/* A temporary beside the target, named from the randomness, locked
 * through its own handle, with the old file's bits, written whole. */
static void stage(struct Staged* file, const unsigned char random[8]) {
    static const char hex[] = "0123456789abcdef";
    char* name = file->name;
    memcpy(name, ".floor-", 7);
    for (int i = 0; i < 8; ++i) {
        name[7 + 2 * i] = hex[random[i] >> 4];
        name[8 + 2 * i] = hex[random[i] & 15];
    }
    memcpy(name + 23, ".tmp", 5);
    file->fd = openat(AT_FDCWD, file->name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file->fd < 0 || flock(file->fd, LOCK_EX | LOCK_NB) != 0 || fchmod(file->fd, file->bits) != 0) {
        fail();
    }
    writeAll(file->fd, file->bytes, file->size);
    if (file->durable && fsync(file->fd) != 0) {
        fail();
    }
}

static mode_t oldBits(const char* path) {
    struct stat status;
    return fstatat(AT_FDCWD, path, &status, AT_SYMLINK_NOFOLLOW) == 0 ? status.st_mode & 0777 : 0644;
}

int main(int argc, char** argv) {
    if (argc != 7) {
        return 2;
    }
    struct stat folder;
    if (fstatat(AT_FDCWD, ".", &folder, AT_SYMLINK_NOFOLLOW) != 0) {
        return 1;
    }
    uid_t user = geteuid();
    struct stat lockStatus;
    int lock =
        openat(AT_FDCWD, "players.idx.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (lock < 0 || fstat(lock, &lockStatus) != 0 || !S_ISREG(lockStatus.st_mode) ||
        flock(lock, LOCK_EX | LOCK_NB) != 0) {
        return 1;
    }
    readInput(argv[1], user, &folder);
    readInput(argv[2], user, &folder);
    mode_t indexBits = readInput(argv[3], user, &folder);
    struct Staged files[staged] = {
        {argv[6], undo_bytes, sizeof undo_bytes, 0, oldBits(argv[6]), "", -1},
        {argv[4], plain_bytes, sizeof plain_bytes, 0, oldBits(argv[4]), "", -1},
        {argv[5], ansi_bytes, sizeof ansi_bytes, 0, oldBits(argv[5]), "", -1},
        {argv[3], index_bytes, sizeof index_bytes, 1, indexBits, "", -1},
    };
    scanFolder();
    unsigned char random[8 * staged];
    if (getrandom(random, sizeof random, 0) != (ssize_t)sizeof random) {
        return 1;
    }
    for (int i = 0; i < staged; ++i) {
        stage(&files[i], random + 8 * i);
    }
    for (int i = 0; i < staged; ++i) {
        if (renameat2(AT_FDCWD, files[i].name, AT_FDCWD, files[i].target, RENAME_EXCHANGE) != 0) {
            return 1;
        }
    }
    int handle = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0 || fsync(handle) != 0) {
        return 1;
    }
    close(handle);
    for (int i = 0; i < staged; ++i) {
        unlinkat(AT_FDCWD, files[i].name, 0);
        close(files[i].fd);
    }
    writeAll(1, console_bytes, sizeof console_bytes);
    close(lock);
    return 0;
}
