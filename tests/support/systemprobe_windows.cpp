#include "systemprobe.h"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

namespace SystemProbe {

long peakMemoryMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<long>(counters.PeakWorkingSetSize / (1024 * 1024));
}

bool hasFifos()
{
    return false; // Windows' named pipes live outside the file tree
}

bool makeFifo(const QString&)
{
    return false;
}

} // namespace SystemProbe
