#include "sheets/workbook/workbook.h"

namespace wb {

// The format readers are filled in with the workbook engine.
ReadResult readWorkbook(const std::string&, const ReadLimits&)
{
    ReadResult r;
    r.error = ReadError::Unsupported;
    return r;
}

std::string describe(ReadError)
{
    return "无法读取";
}

} // namespace wb
