#include "core/journal/filesync.h"
#include "workbook/platform.h"

#include <io.h>
#include <windows.h>

namespace FileSync {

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
    // A write-through move: it returns once the move has reached the disk.
    return wb::platform::replaceFile(from.toStdString(), to.toStdString());
}

} // namespace FileSync
