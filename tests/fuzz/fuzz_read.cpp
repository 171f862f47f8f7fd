// libFuzzer target for one reader, chosen at build time by CQCX_FUZZ_FORMAT:
//   xlsx  the input is the first sheet's XML, wrapped into a valid package (parts after a line
//         "@@sharedStrings@@" or "@@styles@@" replace those parts); raw zip input is read as is
//   ods   the input is content.xml of a valid package; raw zip input is read as is
//   xls   the input is the Workbook stream of a valid compound file; raw OLE2 input is read as is
//   csv   the input is the file
// Wrapping keeps the mutations inside the formats' content instead of breaking checksums.

#include "workbook/workbook.h"
#include "workbookfixtures.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string tempPath()
{
    static const std::string path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/cqcx-fuzz-" + std::to_string(getpid());
    }();
    return path;
}

#if CQCX_FUZZ_FORMAT == 1
const char* const kFormat = "xlsx";
#elif CQCX_FUZZ_FORMAT == 2
const char* const kFormat = "xls";
#elif CQCX_FUZZ_FORMAT == 3
const char* const kFormat = "ods";
#else
const char* const kFormat = "csv";
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = tempPath();
    if (!fixtures::writeFuzzInput(kFormat, input, path))
        return 0;
    wb::ReadLimits limits;
    limits.maxInflatedBytes = 64u << 20;
    limits.maxCells = 1u << 20;
    const wb::ReadResult r = wb::readWorkbook(path, limits);
    if (r.workbook) {
        // Everything a caller does with a sheet must hold up too.
        for (const wb::Sheet& sheet : r.workbook->sheets) {
            const int rows = wb::dataRows(sheet, true);
            for (int row = 2; row <= rows + 1 && row < 200; ++row)
                (void)wb::cellText(sheet.cell(row, 1)), (void)wb::cellText(sheet.cell(row, 2));
        }
    } else if (r.error == wb::ReadError::None) {
        std::abort(); // a failure must say what failed
    }
    (void)wb::describe(r);
    return 0;
}
