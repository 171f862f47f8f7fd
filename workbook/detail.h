#pragma once

// Helpers shared by the format readers; not part of the engine's interface.

#include "workbook/platform.h"
#include "workbook/workbook.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wb::detail {

// Little-endian fields of the binary formats (compound files and BIFF records), read from
// unaligned bytes.
inline std::uint16_t u16(const char* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline std::uint32_t u32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

ReadResult failure(ReadError error, std::string detail = {});

// Days since 1899-12-30 for a proleptic Gregorian date, as the 1900 date system counts them
// (serials before 1900-03-01 shifted by Excel's phantom 1900-02-29).
double serialFromCivil(int year, int month, int day);

// Parses a whole number or decimal as written in the files ("1.5", "-3E-300", " 1 " is not).
bool parseNumber(std::string_view text, double& out);

// Appends the UTF-8 form of a code point (invalid ones become U+FFFD).
void appendUtf8(std::string& out, std::uint32_t cp);

// Whether text is well-formed UTF-8.
bool isUtf8(std::string_view text);

using platform::fromCodePage;

// Counts cells over a whole read so that no input can make the engine store without bound.
struct CellBudget
{
    // Both caps given, so that no reader leaves the text uncounted.
    CellBudget(std::uint64_t cells, std::uint64_t textBytes) : left(cells), textLeft(textBytes) {}
    std::uint64_t left;
    std::uint64_t textLeft;
    bool take() { return left > 0 ? (--left, true) : false; }
    // A cell's text counts as well: one shared or repeated text stands for millions of cells in
    // a file of a few hundred bytes, and each of them holds a copy.
    bool take(const Cell& cell)
    {
        if (cell.text.size() > textLeft)
            return false;
        textLeft -= cell.text.size();
        return take();
    }
    // Text given to a cell already counted.
    bool takeText(std::size_t bytes)
    {
        if (bytes > textLeft)
            return false;
        textLeft -= bytes;
        return true;
    }
};

// A cell's value as a file declares it, before it becomes a Cell.
struct RawValue
{
    enum class Kind : std::uint8_t
    {
        Number,   // as written, or number when the format stores it in binary
        Text,     // text as it is
        Boolean,  // "1"/"true", or number
        Error,    // the error as the sheet shows it
        IsoDate,  // "2021-01-02T10:10:10"
        Duration, // "PT10H10M10S", a time of day in .ods
    };
    Kind kind = Kind::Number;
    std::string_view text;
    std::optional<double> number;
    bool dateStyle = false; // a number formatted as a date or time
    bool date1904 = false;  // the workbook counts dates from 1904
};

// The one conversion every reader applies: a value the file declares to the Cell the program
// sees (dates as 1900-system serials). Nothing when the value does not parse: such a cell is
// left empty, as the spreadsheet programs show it.
std::optional<Cell> toCell(const RawValue& raw);

// ISO 8601 date or date-time to a 1900-system serial.
bool isoToSerial(std::string_view iso, double& out);
// An ISO 8601 duration ("PT10H10M10.5S", "P1DT2H") in days.
bool durationDays(std::string_view s, double& out);

// How the zip readers take in their large parts (sheets, shared strings, .ods content).
struct Streaming
{
    // Parts that declare at most this many bytes are inflated in one call (libdeflate is about
    // twice as fast as the stream); larger ones stream, so memory stays at a chunk.
    std::uint64_t wholeLimit = 16u << 20;
    // Bytes per pull from a streamed part, 1 or more; the scanner's chunk when empty. Tests
    // vary it to show that where the chunks end changes nothing.
    std::function<std::size_t()> pieceSize;
};

// Readers of the single formats. Each returns a workbook or the error that stopped it.
ReadResult readXlsx(const std::string& path, const ReadLimits& limits, const Streaming& streaming = {});
ReadResult readOds(const std::string& path, const ReadLimits& limits, const Streaming& streaming = {});
ReadResult readXls(const std::string& data, const ReadLimits& limits);
ReadResult readCsv(const std::string& data, const ReadLimits& limits);

} // namespace wb::detail
