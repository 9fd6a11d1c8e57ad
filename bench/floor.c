/* The floor: what any program producing stelvix's output must at least do,
 * with the care a run owes its files. It reads the three inputs of a run,
 * takes the lock beside the index (open, flock), identifies every file
 * (one status call each), scans the index's folder once for stale
 * temporaries, then writes the very bytes stelvix writes (compiled in from
 * reference files) to temporaries beside the targets, the index's synced,
 * keeps the old files' permission bits, renames the reports and then the
 * index over their targets, syncs the folder, and writes the console bytes
 * to standard output. C and libc only.
 *   floor CONFIG LISTING INDEX PLAIN ANSI */
#include "floor_bytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static char scratch[1 << 16];

static void readAll(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        exit(1);
    }
    while (read(fd, scratch, sizeof scratch) > 0) {
    }
    close(fd);
}

static void writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        ssize_t put = write(fd, bytes, size);
        if (put <= 0) {
            exit(1);
        }
        bytes += put;
        size -= (size_t)put;
    }
}

/* A temporary beside the target, written whole, synced when durable, with
 * the old file's permission bits. */
static void stage(const char* path, char* temporary, const unsigned char* bytes, size_t size, int durable) {
    struct stat old;
    int exists = lstat(path, &old) == 0;
    strcpy(temporary, path);
    strcat(temporary, ".floor.tmp");
    int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) {
        exit(1);
    }
    writeAll(fd, bytes, size);
    if (exists && fchmod(fd, old.st_mode & 0777) != 0) {
        exit(1);
    }
    if (durable && fsync(fd) != 0) {
        exit(1);
    }
    close(fd);
}

static void replace(const char* temporary, const char* path) {
    if (rename(temporary, path) != 0) {
        exit(1);
    }
}

/* One look at the folder's names, as a run looks for stale temporaries. */
static void scanFolder(void) {
    DIR* folder = opendir(".");
    if (folder == NULL) {
        exit(1);
    }
    while (readdir(folder) != NULL) {
    }
    closedir(folder);
}

int main(int argc, char** argv) {
    if (argc != 6) {
        return 2;
    }
    int lock = open("players.idx.lock", O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        return 1;
    }
    readAll(argv[1]);
    readAll(argv[2]);
    readAll(argv[3]);
    struct stat status;
    for (int i = 1; i < argc; ++i) {
        (void)stat(argv[i], &status);
    }
    scanFolder();
    static char plain[4096];
    static char ansi[4096];
    static char index[4096];
    stage(argv[4], plain, plain_bytes, sizeof plain_bytes, 0);
    stage(argv[5], ansi, ansi_bytes, sizeof ansi_bytes, 0);
    stage(argv[3], index, index_bytes, sizeof index_bytes, 1);
    replace(plain, argv[4]);
    replace(ansi, argv[5]);
    replace(index, argv[3]);
    int folder = open(".", O_RDONLY | O_DIRECTORY);
    fsync(folder);
    close(folder);
    writeAll(1, console_bytes, sizeof console_bytes);
    close(lock);
    return 0;
}
