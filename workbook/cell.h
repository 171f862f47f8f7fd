#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace wb {

// One cell's value as a workbook stores it. Text is UTF-8.
struct Cell
{
    enum class Type : std::uint8_t
    {
        Empty,
        Number,
        Text,
        Boolean,
        Error,
        Date
    };
    Type type = Type::Empty;
    // Number: the value. Boolean: 0 or 1. Date: the serial in the 1900 date system
    // (readers of 1904 workbooks convert), the fraction being the time of day.
    double number = 0;
    // Text: the text as stored. Error: the error as the sheet shows it ("#N/A").
    std::string text;
    // Text read from a workbook's shared-string table: its index there, else -1. Cells of one
    // workbook with the same index hold the same text, so whoever converts the texts can do
    // each one once.
    std::int32_t sharedString = -1;

    bool empty() const { return type == Type::Empty; }
};

inline Cell textCell(std::string text)
{
    Cell cell;
    cell.type = Cell::Type::Text;
    cell.text = std::move(text);
    return cell;
}

inline Cell numberCell(double number)
{
    Cell cell;
    cell.type = Cell::Type::Number;
    cell.number = number;
    return cell;
}

// The text a cell's value becomes wherever the program stores it: text as is; numbers as
// "%.15G" would print them ("1337", "4018.99999998843", "1.23456789012346E+18", "1E-11");
// dates as "yyyy/M/d", with " H:mm:ss" when there is a time part, or "H:mm:ss" below 1;
// booleans "TRUE"/"FALSE"; errors as stored; empty as "".
std::string cellText(const Cell& cell);

} // namespace wb
