#pragma once

#include <QString>
#include <optional>
#include <windows.h>

// The Windows lookup of the system information program, open to tests, which point it at a key
// of their own instead of HKEY_LOCAL_MACHINE\SOFTWARE.
namespace SystemInfo {

// A string value of the registry, read into a buffer of 1024 characters: its first n characters,
// n being the size the query returned, less one when the n-th is a NUL. Nothing when the key does
// not open or the query fails.
std::optional<QString> readRegistryString(HKEY root, const QString& key, const QString& name);

// 1. "PATH" of <software>\Microsoft\Shared Tools\MSINFO, when readable, is the program;
// 2. else "MSINFO" of <software>\Microsoft\Shared Tools Location + "\MSINFO32.EXE" when that file
//    exists. Empty otherwise.
QString msinfoProgram(HKEY root, const QString& software);

} // namespace SystemInfo
