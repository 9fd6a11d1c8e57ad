/* Times two commands as whole processes, interleaved A B A B ..., after a
 * warm-up, and measures each one's peak resident memory on the process
 * itself (wait4's rusage, no shell in between). Before every run the
 * index file is restored from a saved copy, outside the timed part.
 *   pair_timer PAIRS WARMUP INDEX SAVED_INDEX -- A ARGS... -- B ARGS...
 * Prints: medianA medianB medianRatio peakA peakB faultsA faultsB (ms, ms,
 * A/B, KiB, KiB, minor page faults, minor page faults). */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static char saved[1 << 20];
static ssize_t savedSize;

static void restore(const char* index) {
    int fd = open(index, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, saved, (size_t)savedSize) != savedSize) {
        perror(index);
        exit(1);
    }
    close(fd);
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* Runs the command with standard output on /dev/null; returns its wall
 * time in ms, its peak resident memory in KiB and its minor page faults. */
static double run(char** argv, long* peak, long* faults) {
    double start = now();
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(argv[0], argv);
        _exit(127);
    }
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    double took = now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "%s failed\n", argv[0]);
        exit(1);
    }
    *peak = usage.ru_maxrss;
    *faults = usage.ru_minflt;
    return took;
}

static int compare(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static double median(double* values, int count) {
    qsort(values, (size_t)count, sizeof *values, compare);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv) {
    if (argc < 8) {
        return 2;
    }
    int pairs = atoi(argv[1]);
    int warmup = atoi(argv[2]);
    const char* index = argv[3];
    int fd = open(argv[4], O_RDONLY);
    savedSize = fd < 0 ? -1 : read(fd, saved, sizeof saved);
    if (savedSize < 0) {
        perror(argv[4]);
        return 1;
    }
    close(fd);
    char** a = argv + 6;
    char** b = a;
    while (*b != NULL && strcmp(*b, "--") != 0) {
        ++b;
    }
    if (*b == NULL) {
        return 2;
    }
    *b++ = NULL;
    double* timesA = calloc((size_t)pairs, sizeof(double));
    double* timesB = calloc((size_t)pairs, sizeof(double));
    double* ratios = calloc((size_t)pairs, sizeof(double));
    double* peaksA = calloc((size_t)pairs, sizeof(double));
    double* peaksB = calloc((size_t)pairs, sizeof(double));
    double* faultsA = calloc((size_t)pairs, sizeof(double));
    double* faultsB = calloc((size_t)pairs, sizeof(double));
    long peak;
    long faults;
    for (int i = -warmup; i < pairs; ++i) {
        restore(index);
        double ta = run(a, &peak, &faults);
        if (i >= 0) {
            timesA[i] = ta;
            peaksA[i] = (double)peak;
            faultsA[i] = (double)faults;
        }
        restore(index);
        double tb = run(b, &peak, &faults);
        if (i >= 0) {
            timesB[i] = tb;
            peaksB[i] = (double)peak;
            faultsB[i] = (double)faults;
            ratios[i] = ta / tb;
        }
    }
    printf("%.4f %.4f %.4f %.0f %.0f %.0f %.0f\n", median(timesA, pairs), median(timesB, pairs),
           median(ratios, pairs), median(peaksA, pairs), median(peaksB, pairs), median(faultsA, pairs),
           median(faultsB, pairs));
    return 0;
}
