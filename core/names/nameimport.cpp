/*
 * Reads a name-list workbook through spreadsheet automation into entries, reporting Read, NoData
 * or Failed. Every exception in read lands in one catch, which abandons the application, drops any
 * rows and builds the user's message through readFailure and reasonOf.
 */
#include "core/names/nameimport.h"

#include "core/spreadsheet/automation.h"

#include <QDir>
#include <new>

NameImportResult NameImport::read(xl::Application& app, const QString& path, NameList::Extent extent,
                                  int attempts)
{
    NameImportResult out;
    try {
        app.setVisible(false);
        // The list lives in columns A and B.
        xl::Workbook& book = app.workbooks().OpenColumns(path, 1, 2);
        const xl::Worksheet& sheet = book.Worksheets(1);
        const int rows = NameList::dataRows(sheet, extent);
        if (rows < 1) {
            app.Quit();
            app.workbooks().close();
            out.outcome = NameImportResult::Outcome::NoData;
            return out;
        }
        // Only automation errors are retried, each time rereading the same counted rows. With
        // attempts of 1 or less, the first error is rethrown at once; any other exception goes
        // straight to the outer catch.
        for (int attempt = 1;; ++attempt) {
            try {
                out.rows = NameList::readRows(sheet, rows);
                break;
            } catch (const xl::AutomationError&) {
                if (attempt >= attempts)
                    throw;
            }
        }
        // Rows without a name are no entries: a sheet of only those holds no data either.
        if (out.rows.empty()) {
            app.Quit();
            app.workbooks().close();
            out.outcome = NameImportResult::Outcome::NoData;
            return out;
        }
        app.workbooks().close();
        app.Quit();
        out.outcome = NameImportResult::Outcome::Read;
    } catch (const std::exception& e) {
        abandon(app);
        // A failure never returns partly read rows.
        out.rows.clear();
        out.outcome = NameImportResult::Outcome::Failed;
        out.message = readFailure(path, e);
    }
    return out;
}

QString NameImport::reasonOf(const std::exception& error)
{
    // An automation error without a description is shown by its number, after the text 错误代码.
    if (const auto* automation = dynamic_cast<const xl::AutomationError*>(&error))
        return automation->description.isEmpty() ? QStringLiteral("错误代码 %1").arg(automation->number)
                                                 : automation->description;
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("内存不足");
    return QString::fromLocal8Bit(error.what());
}

QString NameImport::readFailure(const QString& path, const std::exception& error)
{
    return QStringLiteral("无法读取工作簿“%1”。\n原因：%2")
        .arg(QDir::toNativeSeparators(path), reasonOf(error));
}

void NameImport::abandon(xl::Application& app) noexcept
{
    // Each step swallows its own exception, so Quit still runs after a failed close and nothing
    // escapes the noexcept.
    try {
        app.workbooks().close();
    } catch (...) {
    }
    try {
        app.Quit();
    } catch (...) {
    }
}
