/*
 * Makes writes last on POSIX by calling fsync on a file's descriptor or on the folder itself, so
 * that created, renamed or removed names persist; a replace then syncs the destination's folder.
 */
#include "core/journal/filesync.h"
#include "workbook/platform.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace FileSync {

bool syncFile(int fd)
{
    return fd >= 0 && ::fsync(fd) == 0;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped without any report.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool replaceFile(const QString& from, const QString& to)
{
    if (!wb::platform::replaceFile(from.toStdString(), to.toStdString()))
        return false;
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

} // namespace FileSync
