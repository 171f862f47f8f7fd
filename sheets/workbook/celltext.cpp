#include "sheets/workbook/cell.h"

namespace wb {

std::string cellText(const Cell& cell)
{
    // Filled in with the workbook engine.
    return cell.text;
}

} // namespace wb
