#pragma once

#include "core/draw/drawstate.h"
#include "core/names/namelist.h"

#include <QString>
#include <vector>

class QWidget;
class Shell;
class SpreadsheetBinding;
#include <exception>

// The workbook steps that the import, the reload and the preset-list import share. Each
// operation opens its own connection and ends it with close, Quit and release.
namespace SheetCalls {

// The open dialog of every workbook choice: the chosen full path, or empty when cancelled.
QString chooseWorkbook(Shell& shell, QWidget* parent);

// The ordinary end: close the workbooks, Quit, release.
void closeQuitRelease(SpreadsheetBinding& binding);
// The end after a workbook was turned down: Quit, close the workbooks, release.
void quitCloseRelease(SpreadsheetBinding& binding);
// The end after a failure: the same steps, each one allowed to fail in turn.
void abandon(SpreadsheetBinding& binding) noexcept;

// Why a workbook call failed: the description of an automation error, else what the failure
// says of itself (a failure of the engine that is not an automation error is reported the same).
QString reasonOf(const std::exception& error);
// The message for a workbook that could not be read: names the file and the reason.
QString readFailure(const QString& path, const std::exception& error);

struct PoolRead
{
    enum class Outcome
    {
        Read,
        NoData,
        Failed
    };
    Outcome outcome = Outcome::Failed;
    std::vector<Entry> rows;
    QString message; // Failed: what the user is told
};

// Reads the name list of the workbook at path without touching the draw state: connect,
// invisible, open, first sheet, count, read, then close, Quit and release. A reading that fails
// is tried again from the open sheet until attempts are used up.
PoolRead readNamePool(SpreadsheetBinding& binding, const QString& path, NameList::Extent extent,
                      int attempts);

} // namespace SheetCalls
