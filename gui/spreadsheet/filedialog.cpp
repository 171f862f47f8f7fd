/*
 * Turns the program's pipe-separated filter text into Qt's filter form and runs the desktop's open
 * or save dialog through FileDialog. FileDialog rejects an overlong initial name, joins the
 * initial folder and name, and appends a default extension to a chosen path that has no suffix.
 */
#include "gui/spreadsheet/filedialog.h"

#include "gui/apptitle.h"
#include "gui/desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {
constexpr qsizetype kMaxFileName = 260;
}

QString qtNameFilters(const QString& filter)
{
    // Qt takes the patterns from the last parentheses of each entry, separated by spaces; a
    // description that already ends in its own pattern list has that list replaced.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // The loop walks description and pattern pairs and drops a trailing unpaired part. For
    // example, "A|*.x|" splits into three parts: only i = 0 runs, and the empty third part is
    // ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        QStringList cleaned;
        for (const QString& p : patterns)
            if (!p.trimmed().isEmpty())
                cleaned << p.trimmed();
        if (description.isEmpty() && cleaned.isEmpty())
            continue;
        // A description with no patterns gets a pattern that matches every file. A pattern list
        // with no description is named by its own patterns.
        if (cleaned.isEmpty())
            cleaned << QStringLiteral("*");
        QString head = description;
        // For example, "Text (*.txt)" with patterns "*.txt;*.log" becomes "Text (*.txt *.log)".
        head.remove(trailingPatterns);
        if (head.isEmpty())
            head = cleaned.join(u' ');
        entries << QStringLiteral("%1 (%2)").arg(head, cleaned.join(u' '));
    }
    return entries.join(QStringLiteral(";;"));
}

QString FileDialog(Desktop& desktop, QWidget* window, qint16 save, const QString& title,
                   const QString& filter, const QString& initialName, const QString& defaultExtension,
                   const QString& initialFolder)
{
    Q_UNUSED(window); // taken for symmetry with the callers; the dialog gets no owner
    if (initialName.size() > kMaxFileName) {
        desktop.message(nullptr, QStringLiteral("Filename Length Overflow"),
                        appTitle() + QStringLiteral(" - FileDialog Function"), Desktop::Icon::Exclamation);
        return {};
    }
    QString initial = initialName;
    if (!initialFolder.isEmpty())
        initial = initialName.isEmpty() ? initialFolder : QDir(initialFolder).filePath(initialName);

    const QString filters = qtNameFilters(filter);
    QString path = save ? desktop.saveFileName(nullptr, title, filters, initial)
                        : desktop.openFileName(nullptr, title, filters, initial);
    if (path.isEmpty())
        return {};
    QString extension = defaultExtension;
    // Leading dots are stripped, so ".xlsx" and "xlsx" both turn "name" into "name.xlsx". A path
    // that already has any suffix, or that names a folder, is left as chosen.
    while (extension.startsWith(u'.'))
        extension.remove(0, 1);
    if (!extension.isEmpty() && QFileInfo(path).suffix().isEmpty() && !QFileInfo(path).isDir())
        path += u'.' + extension;
    return path;
}
