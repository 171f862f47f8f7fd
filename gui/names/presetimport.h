#pragma once

#include "gui/appcontext.h"

#include <QString>
#include <QStringList>
#include <optional>

class SpreadsheetBinding;

// The workbook steps of reading the preset list from a range of a sheet. They touch no window:
// the shell hides and shows the windows around them, and the window 导入信息 checks the range.
namespace PresetImport {

struct Opened
{
    QStringList sheets; // in workbook order
    QString failure;    // not empty: the workbook could not be opened, and why
};

// Opens the workbook at path in the visible application and lists its sheets. The workbook stays
// open while the range is asked for; a failure ends the connection.
Opened openWorkbook(SpreadsheetBinding& binding, const QString& path);

struct Read
{
    std::optional<QString> entries; // "group:name" joined by ","
    QString message;                // not empty: what the user is told instead
};

// Reads the range of the workbook at path into an entry list and ends the connection.
Read readRange(SpreadsheetBinding& binding, const QString& path, const PresetRange& range);

} // namespace PresetImport
