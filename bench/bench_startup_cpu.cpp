// Start-up CPU against its floor, measured side by side: the program's start-up to the main
// window shown and painted (bench_startup, which ends there) and a bare Qt Widgets window that
// is mapped, painted and quits (this program with --bare), each run as a process of its own
// whose CPU time (user + system) is taken from the kernel. Prints medians with min-max and the
// ratio; the goal is 1.5.
//
//   bench_startup_cpu [runs]
#include "bench/benchstats.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class PaintWatch final : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    PaintWatch watch;
    window.installEventFilter(&watch);
    window.show();
    while (!watch.painted || !window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return 0;
}

// CPU milliseconds of one run of a program, or -1 when it failed.
double runCpuMs(const std::vector<std::string>& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : command)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::string(argv[1]) == "--bare")
        return bareWindow(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    std::vector<double> bare, program;
    // Alternating, so that a busy moment of the machine falls on both.
    for (int i = 0; i < runs + 1; ++i) {
        const double b = runCpuMs({argv[0], "--bare"});
        const double p = runCpuMs({CQCX_BENCH_STARTUP});
        if (b < 0 || p < 0) {
            std::fprintf(stderr, "a start-up run failed\n");
            return 1;
        }
        if (i > 0) { // the first run fills the page cache
            bare.push_back(b);
            program.push_back(p);
        }
    }
    std::printf("process CPU ms, median (min-max) of %d runs each, on %s\n", runs,
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "the display"
                                                     : qgetenv("QT_QPA_PLATFORM").constData());
    bench::header();
    bench::ratioLine("start-up vs bare window", bench::statsOf(program), bench::statsOf(bare), 1.5);
    return 0;
}
