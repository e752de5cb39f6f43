// Runs a program with a standard output that cannot take its bytes, so that
// tests can see how the program reports the failed write.
//
//   broken_stdout [--ignore-sigpipe] full|closed|no-reader <program> [<argument>...]
//
//   full       standard output is /dev/full: every write fails with ENOSPC
//   closed     standard output is not open: every write fails with EBADF
//   no-reader  standard output is a pipe whose reading end is already closed:
//              every write raises SIGPIPE, or fails with EPIPE where SIGPIPE
//              is ignored
//
// SIGPIPE is set explicitly either way, so the result does not depend on
// what the test runner happened to inherit.
//
// On Windows only "closed" is offered: the helper closes its own descriptor 1
// and starts the program, whose C runtime is told by _spawnv which of its
// descriptors are open. The helper exits with the program's exit status.
// _spawnv passes the arguments on unquoted: none of them may hold a space.

#ifdef _WIN32

#include <io.h>
#include <process.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 3 || std::string(argv[1]) != "closed") {
        std::fputs("usage: broken_stdout closed <program> [<argument>...]\n", stderr);
        return 2;
    }
    std::fflush(stdout);
    if (_close(1) != 0) {
        std::perror("broken_stdout");
        return 2;
    }
    const intptr_t status = _spawnv(_P_WAIT, argv[2], &argv[2]);
    if (status == -1) {
        std::fprintf(stderr, "broken_stdout: cannot run %s: %s\n", argv[2], std::strerror(errno));
        return 127;
    }
    return static_cast<int>(status);
}

#else

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fputs(
        "usage: broken_stdout [--ignore-sigpipe] full|closed|no-reader <program> [<argument>...]\n",
        stderr);
    return 2;
}

bool isMode(const std::string& word)
{
    return word == "full" || word == "closed" || word == "no-reader";
}

// Replaces file descriptor 1 according to a mode that isMode accepted; false,
// with errno set, where the system refuses.
bool breakStandardOutput(const std::string& mode)
{
    if (mode == "closed") {
        return close(STDOUT_FILENO) == 0;
    }
    if (mode == "full") {
        const int full = open("/dev/full", O_WRONLY);
        return full >= 0 && dup2(full, STDOUT_FILENO) == STDOUT_FILENO && close(full) == 0;
    }
    // no-reader
    std::array<int, 2> ends{{-1, -1}};
    return pipe(ends.data()) == 0 && close(ends[0]) == 0
           && dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO && close(ends[1]) == 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    int next = 1;
    bool ignoreSigpipe = false;
    if (next < argc && std::string(argv[next]) == "--ignore-sigpipe") {
        ignoreSigpipe = true;
        ++next;
    }
    if (argc - next < 2 || !isMode(argv[next])) {
        return usage();
    }
    const std::string mode = argv[next++];

    if (std::signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL) == SIG_ERR) {
        std::perror("broken_stdout: signal");
        return 2;
    }
    if (!breakStandardOutput(mode)) {
        std::perror("broken_stdout");
        return 2;
    }
    execvp(argv[next], &argv[next]);
    std::fprintf(stderr, "broken_stdout: cannot run %s: %s\n", argv[next], std::strerror(errno));
    return 127;
}

#endif
