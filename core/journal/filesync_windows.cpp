#include "core/journal/filesync.h"

#include <QDir>

#include <io.h>
#include <windows.h>

namespace FileSync {

namespace {

// The path as Windows' wide-character functions take it: never through the ANSI code page.
std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

bool syncFile(int fd)
{
    if (fd < 0)
        return false;
    // QFile::handle() is a C runtime descriptor over the file's own handle.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

void syncFolder(const QString&) {}

bool replaceFile(const QString& from, const QString& to)
{
    return MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace FileSync
