#pragma once

#include <QString>

// What a few tests take from the operating system, by system (systemprobe_posix.cpp,
// systemprobe_windows.cpp).
namespace SystemProbe {

// The process's peak resident memory so far, in MiB.
long peakMemoryMiB();
// Whether the system has named pipes (FIFOs) in its file tree, and making one at path.
bool hasFifos();
bool makeFifo(const QString& path);

} // namespace SystemProbe
