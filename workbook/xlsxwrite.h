#pragma once

#include "workbook/workbook.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wb {

enum class Align
{
    General,
    Center
};

// The look of one column; what is not set stays the workbook's default.
struct ColumnStyle
{
    std::optional<double> width;    // in characters, as the spreadsheet counts them
    std::optional<double> fontSize; // points
    Align horizontal = Align::General;
    Align vertical = Align::General;

    bool operator==(const ColumnStyle&) const = default;
};

// Formatting of one sheet beyond its cell values. A height for every row is written as the
// sheet's default row height, so a sheet of 65536 tall rows costs one attribute, not 65536 rows.
struct SheetStyle
{
    std::map<int, ColumnStyle> columns; // by 1-based column
    std::optional<double> defaultRowHeight;
    std::map<int, double> rowHeights; // by 1-based row, over the default
};

// Writes the workbook as .xlsx, replacing whatever is at path only once the new file is
// complete. styles[i] belongs to book.sheets[i] (missing entries: no formatting). Cells in a
// styled column carry that column's style. Returns the empty text on success, else the reason.
std::string writeXlsx(const std::string& path, const Workbook& book,
                      const std::vector<SheetStyle>& styles = {});

} // namespace wb
