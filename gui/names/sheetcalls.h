#pragma once

#include "core/names/nameimport.h"

#include <QString>

class Desktop;
class QWidget;
class SpreadsheetBinding;

// The workbook steps that the import, the reload and the preset-list import share. Each
// operation opens its own connection and ends it with close, Quit and release.
namespace SheetCalls {

// The open dialog of every workbook choice: the chosen full path, or empty when cancelled.
QString chooseWorkbook(Desktop& desktop, QWidget* parent);

// The ordinary end: close the workbooks, Quit, release.
void closeQuitRelease(SpreadsheetBinding& binding);
// The end after a workbook was turned down: Quit, close the workbooks, release.
void quitCloseRelease(SpreadsheetBinding& binding);
// The end after a failure: the same steps, each one allowed to fail in turn.
void abandon(SpreadsheetBinding& binding) noexcept;

// Connects, reads the name list of the workbook at path (see NameImport) and releases the
// application, whatever the reading gave.
NameImportResult readNamePool(SpreadsheetBinding& binding, const QString& path, NameList::Extent extent,
                              int attempts);

} // namespace SheetCalls
