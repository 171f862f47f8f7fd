// cqcx-dump [--sheet NAME | --sheet-index N] WORKBOOK
//
// Prints the data rows of a worksheet (the first one unless chosen) as the name-list import
// sees them: one line "group TAB name" per row under the header, rows counted from the last
// non-empty cell of column A or B at or above row 65536.

#include "workbook/platform.h"
#include "workbook/workbook.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fputs("usage: cqcx-dump [--sheet NAME | --sheet-index N] WORKBOOK\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The rows go out byte for byte: "\n" line ends on every system.
    wb::platform::setBinaryStdout();
    const std::vector<std::string> args = wb::platform::utf8Arguments(argc, argv);
    const std::size_t count = args.size();
    std::string path, sheetName;
    long sheetIndex = 1;
    bool byName = false;
    for (std::size_t i = 1; i < count; ++i) {
        const std::string& arg = args[i];
        if (arg == "--sheet" && i + 1 < count) {
            sheetName = args[++i];
            byName = true;
        } else if (arg == "--sheet-index" && i + 1 < count) {
            char* end = nullptr;
            sheetIndex = std::strtol(args[++i].c_str(), &end, 10);
            if (*end != 0 || sheetIndex < 1)
                return usage();
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usage();
        } else if (path.empty()) {
            path = arg;
        } else {
            return usage();
        }
    }
    if (path.empty())
        return usage();

    // Only the two columns printed are kept: memory stays at what the output needs.
    wb::ReadLimits limits;
    limits.maxColumn = 2;
    const wb::ReadResult result = wb::readWorkbook(path, limits);
    if (!result.workbook) {
        // describe() already names an unsupported format; other details are for the curious.
        const bool detail = !result.detail.empty() && result.error != wb::ReadError::Unsupported;
        std::fprintf(stderr, "%s: %s%s%s\n", path.c_str(), wb::describe(result).c_str(), detail ? " - " : "",
                     detail ? result.detail.c_str() : "");
        return 1;
    }
    const wb::Sheet* sheet = nullptr;
    const auto& sheets = result.workbook->sheets;
    if (byName) {
        for (const wb::Sheet& s : sheets)
            if (s.name == sheetName)
                sheet = &s;
    } else if (static_cast<std::size_t>(sheetIndex) <= sheets.size()) {
        sheet = &sheets[static_cast<std::size_t>(sheetIndex - 1)];
    }
    if (!sheet) {
        std::fprintf(stderr, "%s: 找不到指定的工作表\n", path.c_str());
        return 1;
    }
    const int rows = wb::dataRows(*sheet, true);
    std::string out;
    for (int r = 2; r <= rows + 1; ++r) {
        out += wb::cellText(sheet->cell(r, 1));
        out += '\t';
        out += wb::cellText(sheet->cell(r, 2));
        out += '\n';
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
