/* Runs programs over and over, taking turns, and prints for each the median
 * wall time of a whole run and its median peak resident memory.
 *
 *   measure RUNS PROGRAM...
 *
 * Each run is a fork and exec with standard output on /dev/null, timed from
 * just before the fork to the end of wait4, which also gives the child's peak
 * resident set size. Taking turns spreads the machine's changing load over
 * all programs alike, so their ratios hold even where absolute times drift.
 * Output: one line per program, "PROGRAM MEDIAN_NS MEDIAN_MAXRSS_KIB". */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long nowNs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static int compareLongLong(const void* left, const void* right)
{
    const long long a = *(const long long*)left;
    const long long b = *(const long long*)right;
    return (a > b) - (a < b);
}

static long long median(long long* values, int count)
{
    qsort(values, (size_t)count, sizeof *values, compareLongLong);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

/* One run of the program; 0 on success, with its wall time and peak memory. */
static int runOnce(const char* program, int devNull, long long* wallNs, long long* maxRssKib)
{
    const long long start = nowNs();
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        dup2(devNull, STDOUT_FILENO);
        execl(program, program, (char*)NULL);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) {
        return -1;
    }
    *wallNs = nowNs() - start;
    *maxRssKib = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

int main(int argc, char* argv[])
{
    if (argc < 3 || atoi(argv[1]) < 1) {
        fputs("usage: measure RUNS PROGRAM...\n", stderr);
        return 2;
    }
    const int runs = atoi(argv[1]);
    const int programs = argc - 2;
    const int devNull = open("/dev/null", O_WRONLY);
    long long* wall = calloc((size_t)(runs * programs), sizeof *wall);
    long long* rss = calloc((size_t)(runs * programs), sizeof *rss);
    if (devNull < 0 || wall == NULL || rss == NULL) {
        perror("measure");
        return 1;
    }
    for (int run = 0; run < runs; ++run) {
        for (int p = 0; p < programs; ++p) {
            const int slot = p * runs + run;
            if (runOnce(argv[2 + p], devNull, &wall[slot], &rss[slot]) != 0) {
                fprintf(stderr, "measure: %s did not run cleanly\n", argv[2 + p]);
                return 1;
            }
        }
    }
    for (int p = 0; p < programs; ++p) {
        printf("%s %lld %lld\n", argv[2 + p], median(&wall[p * runs], runs),
               median(&rss[p * runs], runs));
    }
    return 0;
}
