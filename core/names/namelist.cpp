#include "core/names/namelist.h"

#include "core/spreadsheet/automation.h"

#include <algorithm>

namespace NameList {

int dataRows(const xl::Worksheet& sheet, Extent extent)
{
    const int lastA = sheet.RangeEndUpRow(QStringLiteral("A65536"));
    if (extent == Extent::ColumnA)
        return lastA - 1;
    const int lastB = sheet.RangeEndUpRow(QStringLiteral("B65536"));
    return std::max(lastA, lastB) - 1;
}

std::vector<Entry> readRows(const xl::Worksheet& sheet, int rows)
{
    if (rows < 1)
        return {};
    // One call for the whole range: the engine hands repeated texts (the groups) out as shared
    // copies instead of converting each cell on its own.
    std::vector<Entry> out = sheet.RangeEntries(2, rows + 1);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const Entry& row) { return QStringView(row.name).trimmed().isEmpty(); }),
              out.end());
    return out;
}

std::optional<QString> readEntryRange(const xl::Worksheet& sheet, int startRow, int startColumn)
{
    const int last = sheet.CellsEndUpRow(lastSheetRow - 1, startColumn);
    const int count = last - startRow + 1;
    // A start row below the data gives a count under 0: that is no range either, and must
    // not wipe the list the user already has.
    if (count < 1)
        return std::nullopt;
    QString text;
    for (int i = 1; i <= count; ++i) {
        const int r = startRow + i - 1;
        text += sheet.Cells(r, startColumn);
        text += u':';
        text += sheet.Cells(r, startColumn + 1);
        if (i < count)
            text += u',';
    }
    return text;
}

std::optional<int> parsePosition(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < 1 || value > 32766)
        return std::nullopt;
    return value;
}

void writeTemplate(xl::Worksheet& sheet)
{
    sheet.setName(QStringLiteral("基础数据"));
    sheet.setCells(1, 1, QStringLiteral("组别/类别"));
    sheet.setCells(1, 2, QStringLiteral("姓名/代码"));
    sheet.formatColumns(QStringLiteral("A:B"), 30, 18, xl::xlCenter, xl::xlCenter);
    sheet.setRowHeight(QStringLiteral("1:65536"), 30);
}

} // namespace NameList
