#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// What the workbook engine takes from the operating system. File names are UTF-8 text on every
// system; each system's implementation (platform_posix.cpp, platform_windows.cpp) hands them to
// its own file API, so a name in Chinese or with spaces opens the same everywhere.
namespace wb::platform {

// fopen() by UTF-8 name; nullptr with errno set on failure.
std::FILE* openFile(const std::string& path, const char* mode);
// 64-bit seek and tell on a file opened by openFile.
int seekFile(std::FILE* file, std::int64_t offset, int origin);
std::int64_t tellFile(std::FILE* file);
// The size of an open file when it is a regular one and tells it; -1 otherwise.
std::int64_t regularFileSize(std::FILE* file);

struct PathInfo
{
    bool regular = false;
    std::uint64_t size = 0;
};
// 0 with info filled in, or the errno value that says why the path cannot be looked at
// (ENOENT and ENOTDIR for a missing one).
int pathInfo(const std::string& path, PathInfo& info);

// Moves from over to, replacing a file that is there whole (on another drive too, where the
// move is a copy); false on failure, and the file that was there is as it was.
bool replaceFile(const std::string& from, const std::string& to);
void removeFile(const std::string& path);

// The .xlsx writer's library opens files by their narrow name, which on some systems is not
// UTF-8. file: where to build the workbook before it is moved over target, beside it;
// scratchFolder: where the library keeps its scratch files ("" for its own default).
struct WriterPaths
{
    std::string file;
    std::string scratchFolder;
};
WriterPaths writerPaths(const std::string& target);

// Text in a legacy code page (a Windows code page number; 10000 for Mac Roman) as UTF-8. A byte
// the code page does not map shows as U+FFFD.
std::string fromCodePage(std::string_view text, int codePage);

// The command-line arguments as UTF-8 text, and standard output switched to bytes as written
// (no line-end translation): for the dump tool.
std::vector<std::string> utf8Arguments(int argc, char** argv);
void setBinaryStdout();

} // namespace wb::platform
