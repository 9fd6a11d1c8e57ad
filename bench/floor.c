/* The floor: what any program producing stelvix's output must at least do.
 * It reads the three inputs of a run, then writes the very bytes stelvix
 * writes (compiled in from reference files) to the same places with the
 * same care: the index to a synced temporary renamed over it, the two
 * reports to temporaries renamed over them, the folder synced, the console
 * to standard output. C and libc only.
 *   floor CONFIG LISTING INDEX PLAIN ANSI */
#include "floor_bytes.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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

static void replace(const char* path, const unsigned char* bytes, size_t size, int durable) {
    char temporary[4096];
    strcpy(temporary, path);
    strcat(temporary, ".floor.tmp");
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) {
        exit(1);
    }
    writeAll(fd, bytes, size);
    if (durable && fsync(fd) != 0) {
        exit(1);
    }
    close(fd);
    if (rename(temporary, path) != 0) {
        exit(1);
    }
}

int main(int argc, char** argv) {
    if (argc != 6) {
        return 2;
    }
    readAll(argv[1]);
    readAll(argv[2]);
    readAll(argv[3]);
    replace(argv[4], plain_bytes, sizeof plain_bytes, 0);
    replace(argv[5], ansi_bytes, sizeof ansi_bytes, 0);
    replace(argv[3], index_bytes, sizeof index_bytes, 1);
    int folder = open(".", O_RDONLY | O_DIRECTORY);
    fsync(folder);
    close(folder);
    writeAll(1, console_bytes, sizeof console_bytes);
    return 0;
}
