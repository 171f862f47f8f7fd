#pragma once

#include "core/journal/journalformat.h"

#include <QString>
#include <vector>

// Writes the results of a session as a table with the columns 序号, 时间, 抽取范围, 组别 and 姓名,
// one row per result in draw order: as .xlsx, or as UTF-8 text with a byte order mark and
// comma-separated values when the path ends in ".csv" (any case). The file is written beside
// the target and moved over it once complete. Returns the empty text on success, else the
// reason, to stand after the file's name in a message.
QString exportResults(const QString& path, const std::vector<DrawRecord>& results);

// The time of a result as the export shows it: local time, "2026-12-13 14:31:02".
QString exportTimeText(const QDateTime& time);

// The name the save dialog offers: "抽签结果-20261213-1431.xlsx".
QString defaultExportName(const QDateTime& now);
