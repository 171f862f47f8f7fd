// libFuzzer target for the streamed reading of zip parts: the input is an .xlsx sheet (with the
// "@@sharedStrings@@" / "@@styles@@" parts of fuzz_read) or, after a first line "@@ods@@", an
// .ods content.xml. The package is read with its parts inflated whole and again streamed in
// chunks whose sizes come from the input's first bytes; both reads must give the same cells,
// and a window of columns the same cells in those columns.

#include "tests/support/everycell.h"
#include "tests/support/workbookfixtures.h"
#include "workbook/detail.h"
#include "workbook/workbook.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string tempPath()
{
    static const std::string path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/cqcx-fuzz-chunks-" + std::to_string(getpid());
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // Chunk sizes of 1 to 64 bytes, taken in turn from the first four bytes.
    const std::uint8_t sizes[4] = {data[0], data[1], data[2], data[3]};
    std::string input(reinterpret_cast<const char*>(data) + 4, size - 4);
    const bool ods = input.compare(0, 8, "@@ods@@\n") == 0;
    if (ods)
        input.erase(0, 8);
    const std::string path = tempPath();
    if (!fixtures::writeFuzzInput(ods ? "ods" : "xlsx", input, path))
        return 0;

    wb::ReadLimits limits;
    limits.maxInflatedBytes = 64u << 20;
    limits.maxCells = 1u << 20;
    const auto read = [&](const wb::ReadLimits& l, const wb::detail::Streaming& s) {
        return ods ? wb::detail::readOds(path, l, s) : wb::detail::readXlsx(path, l, s);
    };
    std::size_t turn = 0;
    const wb::detail::Streaming whole{UINT64_MAX, {}};
    const wb::detail::Streaming chunked{0, [&] { return std::size_t(sizes[turn++ % 4] % 64 + 1); }};

    const wb::ReadResult a = read(limits, whole);
    const std::string expected = fixtures::everyCell(a, 1, 16384);
    if (fixtures::everyCell(read(limits, chunked), 1, 16384) != expected)
        std::abort(); // the chunks' ends changed what was read
    if (a.error == wb::ReadError::None) {
        wb::ReadLimits window = limits;
        window.firstColumn = 2;
        window.maxColumn = 3;
        if (fixtures::everyCell(read(window, chunked), 2, 3) != fixtures::everyCell(a, 2, 3))
            std::abort(); // a window of columns lost or gained cells
    }
    return 0;
}
