#pragma once

#include "workbook/workbook.h"
#include "workbook/xlsxwrite.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

using NameRows = std::vector<std::pair<QString, QString>>;

// Writes a name list as the import reads it, with the program's own .xlsx writer: the sheet
// 基础数据 with the header in row 1, then one (group, name) row each; an empty text leaves its
// cell empty. Returns what went wrong, empty when the file was written.
inline std::string writeNameList(const QString& path, const NameRows& rows)
{
    const auto text = [](const QString& s) {
        wb::Cell cell;
        if (!s.isEmpty()) {
            cell.type = wb::Cell::Type::Text;
            cell.text = s.toStdString();
        }
        return cell;
    };
    wb::Workbook book;
    wb::Sheet& sheet = book.sheets.emplace_back();
    sheet.name = "基础数据";
    sheet.setCell(1, 1, text(QStringLiteral("组别/类别")));
    sheet.setCell(1, 2, text(QStringLiteral("姓名/代码")));
    int row = 2;
    for (const auto& [group, name] : rows) {
        sheet.setCell(row, 1, text(group));
        sheet.setCell(row, 2, text(name));
        ++row;
    }
    return wb::writeXlsx(path.toStdString(), book); // UTF-8, as the writer takes names
}
