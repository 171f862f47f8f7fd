#pragma once

#include <QString>

class Desktop;

// The system's information program that the about window starts. Where it is found depends on
// the system: on Windows, the two registry values of the shared tools and the file test for
// MSINFO32.EXE (systeminfo_windows.cpp); elsewhere, the first of a list of known tools found on
// PATH (systeminfo_posix.cpp).
namespace SystemInfo {

// Full path of the program to start; empty when there is none.
QString programPath(Desktop& desktop);

} // namespace SystemInfo
