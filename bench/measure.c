/* Runs programs over and over, taking turns, and prints for each the median
 * wall time of a whole run and the median peak resident memory of the
 * process itself.
 *
 *   measure [--ballast MIB] RUNS PROGRAM...
 *
 * Wall time: each run is a posix_spawn (which glibc implements with
 * CLONE_VM | CLONE_VFORK, so no page of this harness is copied) with
 * standard output on /dev/null, timed from just before the spawn to the
 * return of waitpid. Taking turns spreads the machine's changing load over
 * all programs alike, so their ratios hold even where absolute times drift.
 *
 * Peak memory: a separate series of runs under ptrace, stopped at the exit
 * event (PTRACE_O_TRACEEXIT), before the kernel releases the process's
 * memory, where VmHWM in /proc/PID/status is the high-water mark of that
 * process's own address space since its exec. wait4's ru_maxrss is not
 * used: on Linux it also carries the size of the address space the child
 * had before exec, a copy of this harness's.
 *
 * --ballast MIB makes the harness allocate and touch MIB mebibytes before it
 * starts, to show that its own size does not reach the figures.
 *
 * Output: one line per program, "PROGRAM MEDIAN_NS MEDIAN_VMHWM_KIB".
 * Exits 1, saying why, if any run fails to start, to stop where expected or
 * to exit with status 0. */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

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

static int fail(const char* program, const char* what)
{
    fprintf(stderr, "measure: %s: %s\n", program, what);
    return -1;
}

static int exitedCleanly(const char* program, int status)
{
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return fail(program, "did not exit with status 0");
    }
    return 0;
}

/* One spawned run; 0 with its wall time, or -1. */
static int timeOnce(char* program, const posix_spawn_file_actions_t* actions, long long* wallNs)
{
    char* argv[] = {program, NULL};
    pid_t child = 0;
    const long long start = nowNs();
    const int spawnError = posix_spawn(&child, program, actions, NULL, argv, environ);
    if (spawnError != 0) {
        return fail(program, strerror(spawnError));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return fail(program, strerror(errno));
    }
    *wallNs = nowNs() - start;
    return exitedCleanly(program, status);
}

/* VmHWM of a stopped process, in KiB; -1 if it cannot be read. */
static long long readVmHwmKib(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* status = fopen(path, "r");
    if (status == NULL) {
        return -1;
    }
    long long kib = -1;
    char line[256];
    while (fgets(line, sizeof line, status) != NULL) {
        if (sscanf(line, "VmHWM: %lld kB", &kib) == 1) {
            break;
        }
    }
    fclose(status);
    return kib;
}

/* One traced run; 0 with the process's peak resident memory, or -1. */
static int peakMemoryOnce(char* program, int devNull, long long* peakKib)
{
    const pid_t child = fork();
    if (child < 0) {
        return fail(program, strerror(errno));
    }
    if (child == 0) {
        char* argv[] = {program, NULL};
        if (dup2(devNull, STDOUT_FILENO) < 0 || ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0) {
            _exit(126);
        }
        execv(program, argv);
        _exit(127);
    }

    /* The first stop is the SIGTRAP that follows a traced exec. */
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status) || WSTOPSIG(status) != SIGTRAP) {
        if (WIFSTOPPED(status)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        return fail(program, "did not stop after exec");
    }
    if (ptrace(PTRACE_SETOPTIONS, child, NULL, (void*)(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL)) != 0
        || ptrace(PTRACE_CONT, child, NULL, NULL) != 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return fail(program, strerror(errno));
    }

    *peakKib = -1;
    for (;;) {
        if (waitpid(child, &status, 0) != child) {
            return fail(program, strerror(errno));
        }
        if (!WIFSTOPPED(status)) {
            break;
        }
        int deliver = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            *peakKib = readVmHwmKib(child);
        } else {
            deliver = WSTOPSIG(status); /* a signal of the program's own: pass it on */
        }
        if (ptrace(PTRACE_CONT, child, NULL, (void*)(long)deliver) != 0) {
            return fail(program, strerror(errno));
        }
    }
    if (*peakKib < 0) {
        return fail(program, "exited without a readable VmHWM at its exit stop");
    }
    return exitedCleanly(program, status);
}

/* Memory this harness allocates and touches, so that it is resident. Held
 * until exit on purpose: the point is to be large while measuring. */
static char* ballast;

static int addBallast(long mebibytes)
{
    const size_t size = (size_t)mebibytes << 20;
    ballast = malloc(size);
    if (ballast == NULL) {
        return -1;
    }
    memset(ballast, 1, size);
    /* The control means something only if the ballast is really resident. */
    return readVmHwmKib(getpid()) >= (long long)(size >> 10) ? 0 : -1;
}

int main(int argc, char* argv[])
{
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "--ballast") == 0) {
        if (atol(argv[2]) < 1 || addBallast(atol(argv[2])) != 0) {
            fputs("measure: cannot allocate the ballast\n", stderr);
            return 1;
        }
        first = 3;
    }
    if (argc - first < 2 || atoi(argv[first]) < 1) {
        fputs("usage: measure [--ballast MIB] RUNS PROGRAM...\n", stderr);
        return 2;
    }
    const int runs = atoi(argv[first]);
    char** programs = &argv[first + 1];
    const int count = argc - first - 1;

    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    long long* wall = calloc((size_t)runs * (size_t)count, sizeof *wall);
    long long* peak = calloc((size_t)runs * (size_t)count, sizeof *peak);
    posix_spawn_file_actions_t actions;
    if (devNull < 0 || wall == NULL || peak == NULL || posix_spawn_file_actions_init(&actions) != 0
        || posix_spawn_file_actions_adddup2(&actions, devNull, STDOUT_FILENO) != 0) {
        perror("measure");
        return 1;
    }

    for (int run = 0; run < runs; ++run) {
        for (int p = 0; p < count; ++p) {
            if (timeOnce(programs[p], &actions, &wall[p * runs + run]) != 0) {
                return 1;
            }
        }
    }
    for (int run = 0; run < runs; ++run) {
        for (int p = 0; p < count; ++p) {
            if (peakMemoryOnce(programs[p], devNull, &peak[p * runs + run]) != 0) {
                return 1;
            }
        }
    }

    for (int p = 0; p < count; ++p) {
        printf("%s %lld %lld\n", programs[p], median(&wall[p * runs], runs),
               median(&peak[p * runs], runs));
    }
    return 0;
}
