#pragma once

#include "core/draw/drawstate.h"

#include <QString>
#include <optional>
#include <vector>

namespace xl {
class Worksheet;
}

// Reading the name-list workbook: the first worksheet, a header in row 1, then one entry per row
// with the group in column A and the name in column B, down to row 65536.
namespace NameList {

constexpr int lastSheetRow = 65536;

// Which column ends the data. The menu import reads down to the longer of A and B (rows below
// the last group get the empty group); the prompt import and the reload stop at column A.
enum class Extent
{
    LongerColumn,
    ColumnA
};

// The number of data rows (below 1 when there is none).
int dataRows(const xl::Worksheet& sheet, Extent extent);

// The entries of data rows 1..rows, i.e. sheet rows 2..rows + 1, as the cells' texts. A row
// whose name is empty or blank is no entry and is left out; the result may hold no entry at all.
std::vector<Entry> readRows(const xl::Worksheet& sheet, int rows);

// The preset-list range: from (startRow, startColumn) down to the last non-empty cell of the
// start column at or above row 65535, each row giving "group:name" from the start column and
// the one after it, joined by ",". Nothing when the range holds no row.
std::optional<QString> readEntryRange(const xl::Worksheet& sheet, int startRow, int startColumn);

// Makes sheet the template of an empty name list: named 基础数据, the two headers in row 1,
// columns A and B wide and centred, and every row 30 points high.
void writeTemplate(xl::Worksheet& sheet);

// A start row or column typed by the user: a whole number from 1 to 32766, else nothing.
std::optional<int> parsePosition(const QString& text);

} // namespace NameList
