#pragma once

#include <QString>

// What the results journal and the export need from the file system to make a write survive a
// power cut. Each system has its own implementation (filesync_posix.cpp, filesync_windows.cpp);
// paths are Qt's, so a folder name in Chinese or with spaces works the same everywhere.
namespace FileSync {

// Makes what was written to an open file reach the disk; fd is what QFile::handle() returns.
// True on success.
bool syncFile(int fd);

// Makes a name just created, renamed or removed in the folder reach the disk (POSIX needs the
// folder itself synced; Windows' file systems keep names safe on their own).
void syncFolder(const QString& folder);

// Moves from over to, replacing a file that is there, and returns once the move has reached the
// disk. False on failure, with nothing moved.
bool replaceFile(const QString& from, const QString& to);

} // namespace FileSync
