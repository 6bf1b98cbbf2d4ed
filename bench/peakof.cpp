// yorimaru-peak-of PROGRAM [ARGS...]: runs a program and prints its peak resident set in KiB.
//
// A child's maximum resident size (wait4) counts the memory of the process it was forked from,
// up to the moment it executed the program: a benchmark that spawns the program itself reports
// its own size whatever the program uses. This process is small, and forks the program from
// itself, so that what it prints is the program's own peak (plus well under 2 MiB). Its exit code
// is the program's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: yorimaru-peak-of PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 2;
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
