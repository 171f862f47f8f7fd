// Start-up CPU against its floor, measured side by side: the program's start-up to the main
// window shown and painted (bench_startup, which ends there) and a bare Qt Widgets window that
// is mapped, painted and quits (this program with --bare), each run as a process of its own
// whose CPU time (user + system) is taken from the kernel. Prints medians with min-max and the
// ratio; the goal is 1.5.
//
//   bench_startup_cpu [runs]
#include "bench/benchstats.h"
#include "bench/childrun.h"
#include "bench/firstpaint.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    bench::waitForFirstPaint(&window, &window);
    return 0;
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
        const double b = bench::runChild({argv[0], "--bare"}, true).cpuMs;
        const double p = bench::runChild({CQCX_BENCH_STARTUP}, true).cpuMs;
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
