/*
 * Builds the export table from a session's results and writes it as CSV or xlsx, chosen by the
 * path's ending. Both formats use headers and rowOf, so a result has the same five fields in each.
 * The CSV bytes go through writeWhole, while the xlsx book is handed to the workbook writer, whose
 * error text is returned unchanged.
 */
#include "core/journal/resultexport.h"

#include "core/journal/filesync.h"
#include "workbook/xlsxwrite.h"

#include <QFile>
#include <QStringList>

namespace {

const QStringList& headers()
{
    static const QStringList h{QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("抽取范围"),
                               QStringLiteral("组别"), QStringLiteral("姓名")};
    return h;
}

QStringList rowOf(int number, const DrawRecord& r)
{
    return {QString::number(number), exportTimeText(r.time), r.selection, r.group, r.name};
}

QString csvField(const QString& text)
{
    // Only a field with a comma, quote or line break is quoted, with each inner quote doubled:
    // a"b,c becomes "a""b,c".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The bytes go to a file beside the target, which replaces the target once they are on the disk:
// a failed or interrupted export leaves the old file as it was.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    const QString partial = path + QStringLiteral(".~cqcx");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written =
        file.write(bytes) == bytes.size() && file.flush() && FileSync::syncFile(file.handle());
    file.close();
    if (written && FileSync::replaceFile(partial, path))
        return true;
    QFile::remove(partial);
    return false;
}

QString writeCsv(const QString& path, const std::vector<DrawRecord>& results)
{
    // Starts with the UTF-8 byte order mark; each row added below ends in CR LF.
    QByteArray bytes("\xEF\xBB\xBF");
    auto addRow = [&bytes](const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields)
            quoted << csvField(f);
        bytes += quoted.join(u',').toUtf8() + "\r\n";
    };
    addRow(headers());
    int number = 0;
    for (const DrawRecord& r : results)
        addRow(rowOf(++number, r));
    return writeWhole(path, bytes) ? QString() : QStringLiteral("无法写入文件");
}

QString writeXlsx(const QString& path, const std::vector<DrawRecord>& results)
{
    wb::Workbook book;
    wb::Sheet& sheet = book.sheets.emplace_back();
    sheet.name = "抽签结果";
    for (int c = 0; c < headers().size(); ++c)
        sheet.setCell(1, c + 1, wb::textCell(headers()[c].toStdString()));
    int number = 0;
    for (const DrawRecord& r : results) {
        ++number;
        const QStringList fields = rowOf(number, r);
        // Result n goes to sheet row n + 1 below the header, with its number as a numeric cell and
        // the other four fields as text.
        sheet.setCell(number + 1, 1, wb::numberCell(number));
        for (int c = 1; c < fields.size(); ++c)
            sheet.setCell(number + 1, c + 1, wb::textCell(fields[c].toStdString()));
    }
    wb::SheetStyle style;
    static const double widths[] = {8, 22, 16, 16, 20};
    // Widths are set from column 1 on, matching the five header columns in order.
    for (int c = 0; c < 5; ++c)
        style.columns[c + 1].width = widths[c];
    const std::string error = wb::writeXlsx(path.toStdString(), book, {style});
    return QString::fromStdString(error);
}

} // namespace

QString exportTimeText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString exportResults(const QString& path, const std::vector<DrawRecord>& results)
{
    // Any other ending, including none, writes xlsx.
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return writeCsv(path, results);
    return writeXlsx(path, results);
}

QString defaultExportName(const QDateTime& now)
{
    return QStringLiteral("抽签结果-%1.xlsx").arg(now.toString(QStringLiteral("yyyyMMdd-HHmm")));
}
