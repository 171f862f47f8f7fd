#pragma once

// The benchmarks that measure a whole program run it in a process of its own (POSIX only).

#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

// What one run of a program cost: CPU time (user + system) in milliseconds and peak resident
// memory in megabytes; -1 for both when it could not start or did not end with status 0.
struct ChildRun
{
    double cpuMs = -1;
    double peakMb = -1;
};

// Runs command (the program's path, then its arguments) in a forked process whose standard
// output, and with quiet its error output too, goes nowhere. The child only execs: until then it
// shares the caller's pages, and the kernel counts them in the child's peak.
inline ChildRun runChild(const std::vector<std::string>& command, bool quiet)
{
    std::vector<char*> args;
    for (const std::string& a : command)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        if (quiet)
            dup2(null, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

} // namespace bench
