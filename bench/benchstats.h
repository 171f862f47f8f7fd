#pragma once

// Shared by the benchmarks: CPU clocks (the machine is shared, so wall time would measure the
// neighbours), median with min-max over runs, and one printed line per figure with its ratio to
// the floor measured in the same run and the goal.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

inline double cpuMs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
inline double threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}
inline double processCpuMs()
{
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

struct Stats
{
    double median = 0;
    double min = 0;
    double max = 0;
};

inline Stats statsOf(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// Thread CPU time of fn over runs, after one run that warms the page cache and the allocator.
template <class F> Stats timeCpu(int runs, F&& fn)
{
    fn();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuMs();
        fn();
        times.push_back(threadCpuMs() - start);
    }
    return statsOf(times);
}

inline void header()
{
    std::printf("%-34s %9s %17s %9s %7s %7s  %s\n", "measure", "median", "(min-max)", "floor", "ratio",
                "goal", "");
}

// One figure against its floor: the ratio of the medians, and whether it is within the goal.
inline void ratioLine(const char* what, const Stats& value, const Stats& floor, double goal,
                      const char* unit = "ms")
{
    const double ratio = floor.median > 0 ? value.median / floor.median : 0;
    char range[64];
    std::snprintf(range, sizeof range, "(%.1f-%.1f)", value.min, value.max);
    std::printf("%-34s %7.1f%-2s %17s %7.1f%-2s %6.2fx %6.2fx  %s\n", what, value.median, unit, range,
                floor.median, unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

// One figure against a fixed limit.
inline void limitLine(const char* what, double value, double limit, const char* unit)
{
    std::printf("%-34s %7.1f%-2s %17s %9s %7s  < %.0f %s  %s\n", what, value, unit, "", "", "", limit, unit,
                value < limit ? "met" : "MISSED");
}

} // namespace bench
