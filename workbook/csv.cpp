// Comma-separated text: UTF-8 (with or without BOM), else GB18030 as Chinese editions of
// spreadsheet programs save it.

#include "workbook/detail.h"

namespace wb::detail {

ReadResult readCsv(const std::string& data, const ReadLimits& limits)
{
    std::string converted;
    std::string_view text(data);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (!isUtf8(text)) {
        converted = fromCodePage(text, 936);
        text = converted;
    }
    Sheet sheet;
    CellBudget budget{limits.maxCells};
    // A field takes two bytes at least ("a,"): room reserved (not touched) so that the cells are
    // not moved while they grow.
    sheet.reserveCells(static_cast<std::size_t>(std::min<std::uint64_t>(text.size() / 2, limits.maxCells)));
    int row = 1, col = 1;
    std::string field;
    bool quoted = false;
    auto flush = [&]() {
        if (!field.empty() && row <= limits.maxRow && col <= limits.maxColumn && col >= limits.firstColumn) {
            if (!budget.take())
                return false;
            Cell cell;
            cell.type = Cell::Type::Text;
            cell.text = std::move(field);
            sheet.setCell(row, col, std::move(cell));
        }
        field.clear();
        return true;
    };
    // Plain runs of a field are appended whole: only quotes, commas and line ends need a look.
    const auto runEnd = [&text](std::size_t from, bool inQuotes) {
        for (std::size_t i = from; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"' || (!inQuotes && (c == ',' || c == '\r' || c == '\n')))
                return i;
        }
        return text.size();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = runEnd(i, quoted);
        if (end > i) {
            field.append(text.substr(i, end - i));
            i = end;
            if (i >= text.size())
                break;
        }
        const char c = text[i];
        if (quoted) {
            if (i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else
                quoted = false;
            continue;
        }
        switch (c) {
        case '"':
            quoted = true;
            break;
        case ',':
            if (!flush())
                return failure(ReadError::TooLarge);
            ++col;
            break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            [[fallthrough]];
        default: // '\n'
            if (!flush())
                return failure(ReadError::TooLarge);
            ++row, col = 1;
            if (row > limits.maxRow)
                i = text.size(); // the rest is never read
            break;
        }
    }
    if (!flush())
        return failure(ReadError::TooLarge);
    Workbook book;
    sheet.name = "Sheet1";
    sheet.settle();
    book.sheets.push_back(std::move(sheet));
    ReadResult result;
    result.workbook = std::move(book);
    return result;
}

} // namespace wb::detail
