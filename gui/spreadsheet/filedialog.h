#pragma once

#include <QString>
#include <QtGlobal>

class Desktop;
class QWidget;

// The one file-choice routine of the program: an open dialog (save == 0) or a save dialog
// (save != 0) with a title and a filter written as description and pattern pairs, each followed
// by "|" ("Excel (*.xls;*.xlsx)|*.xls;*.xlsx|"). Returns the chosen full path, or the empty text
// when the user cancelled or the initial file name is longer than 260 characters. The calling
// window is not made the dialog's owner. A default extension is added to a chosen name that has
// none.
QString FileDialog(Desktop& desktop, QWidget* window, qint16 save, const QString& title,
                   const QString& filter, const QString& initialName = {},
                   const QString& defaultExtension = {}, const QString& initialFolder = {});

// The filter in Qt's form: "Excel (*.xls *.xlsx)" for the pair above, pairs joined by ";;".
QString qtNameFilters(const QString& filter);
