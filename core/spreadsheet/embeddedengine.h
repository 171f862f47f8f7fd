#pragma once

#include "core/spreadsheet/automation.h"
#include "workbook/workbook.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>

namespace xl {

// What the embedded engine needs of the desktop. There is no window of the engine's own: a
// workbook made visible is handed to the desktop's spreadsheet program.
class EngineHost
{
public:
    virtual ~EngineHost() = default;
    // Where a new workbook made visible is saved; empty when the user declined.
    virtual QString chooseSavePath() = 0;
    // Opens the file in the desktop's spreadsheet program; false when nothing took it.
    virtual bool openInDesktop(const QString& path) = 0;
    virtual void notify(const QString& text) = 0;
};

using WorkbookReader = std::function<wb::ReadResult(const std::string& path, const wb::ReadLimits& limits)>;

// The application object of the embedded workbook engine, working on real files through
// reader (wb::readWorkbook when none is given).
//
// Visible: an opened workbook is handed to the desktop as soon as it is both open and visible.
// A new workbook asks for its file name at that moment, but is written and handed over only once
// the current handler returns to the event loop, so that everything the handler writes into it
// after making it visible is in the file; handOver(), close(), Quit() and releasing the
// application object hand it over at once.
std::unique_ptr<Application> createEmbeddedApplication(EngineHost& host, WorkbookReader reader = {});

// The texts of rows firstRow..lastRow, columns 1..columns of a sheet, row by row, as Cells gives
// them one at a time. Each shared string becomes a QString once; the cells that hold it share
// that QString.
std::vector<QString> rangeTexts(const wb::Sheet& sheet, int firstRow, int lastRow, int columns);
// The same for columns A and B, made straight into entries.
std::vector<Entry> rangeEntries(const wb::Sheet& sheet, int firstRow, int lastRow);

// The version the embedded engine reports.
QString embeddedEngineVersion();

} // namespace xl
