/*
 * Answers the probes on POSIX systems: peak memory from getrusage, and FIFOs from mkfifo.
 */
#include "systemprobe.h"

#include <QFile>
#include <sys/resource.h>
#include <sys/stat.h>

namespace SystemProbe {

long peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The value is taken to be in KiB and divided once, rounding down.
    return usage.ru_maxrss / 1024;
}

bool hasFifos()
{
    return true;
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace SystemProbe
