// bench_read [DIR]: reads the benchmark workbooks (made by scripts/make-bench-workbooks.py into
// DIR, default bench-workbooks/ under the current folder) the way the import does, and prints
// each figure beside its goal:
//   .xlsx  read + pool rebuild <= 2x a bare scan that only inflates the sheet and the shared
//          strings and walks their bytes (measured here, in the same run)
//   .xls   <= 2x FreeXL's own plain read of the same file
//   .ods   <= 3x the .xlsx figure
//   the dump tool's peak memory on the .xlsx < 40 MB

#include "core/draw/drawstate.h"
#include "core/spreadsheet/embeddedengine.h"
#include "workbook/workbook.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <freexl.h>
#include <functional>
#include <minizip/unzip.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 9;

double medianMs(const std::function<void()>& fn)
{
    std::vector<double> times;
    fn(); // warm the page cache and the allocator
    // CPU time of this thread: the machine is shared, and wall time would measure the neighbours.
    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
    };
    for (int i = 0; i < kRuns; ++i) {
        const double start = now();
        fn();
        times.push_back(now() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::size_t readOnce(const std::string& path)
{
    const wb::ReadResult r = wb::readWorkbook(path);
    return r.workbook ? r.workbook->sheets.size() : 0;
}

// The rows of a read sheet into the draw state as the import does it: count, the range's texts
// in one call (NameList::readRows through the embedded engine), entries, rebuild the pools.
std::size_t fillPools(const wb::Sheet& sheet)
{
    const int rows = wb::dataRows(sheet, true);
    std::vector<QString> texts = xl::rangeTexts(sheet, 2, rows + 1, 2);
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        entries.push_back({std::move(texts[i]), std::move(texts[i + 1])});
    DrawState state;
    state.rebuildPools(std::move(entries));
    return static_cast<std::size_t>(state.PoolRemaining);
}

// The import: read, then fill the pools.
std::size_t importOnce(const std::string& path)
{
    const wb::ReadResult r = wb::readWorkbook(path);
    if (!r.workbook) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), wb::describe(r).c_str());
        std::exit(1);
    }
    return fillPools(r.workbook->sheets.front());
}

// The floor: inflate the two parts and walk every byte, nothing else. Without the walk it is
// the part of the floor (and of every read) that no reader can save.
std::size_t bareScan(const std::string& path, bool walk = true)
{
    unzFile z = unzOpen64(path.c_str());
    std::size_t tags = 0;
    std::vector<char> buf(1 << 16);
    for (const char* part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        if (unzLocateFile(z, part, 0) != UNZ_OK || unzOpenCurrentFile(z) != UNZ_OK)
            std::exit(1);
        std::string data;
        int n;
        while ((n = unzReadCurrentFile(z, buf.data(), static_cast<unsigned>(buf.size()))) > 0)
            data.append(buf.data(), static_cast<std::size_t>(n));
        unzCloseCurrentFile(z);
        if (!walk) {
            tags += data.size();
            continue;
        }
        // A tag/text state machine over every byte, as the simplest reader would walk it.
        bool inTag = false;
        std::size_t text = 0;
        for (const char c : data) {
            if (c == '<')
                inTag = true, ++tags;
            else if (c == '>')
                inTag = false;
            else if (!inTag)
                ++text;
        }
        tags += text & 1;
    }
    unzClose(z);
    return tags;
}

// FreeXL's plain read: open, then fetch every cell of the first sheet.
std::size_t freexlRead(const std::string& path)
{
    const void* h = nullptr;
    if (freexl_open(path.c_str(), &h) != FREEXL_OK)
        std::exit(1);
    freexl_select_active_worksheet(h, 0);
    unsigned rows = 0;
    unsigned short cols = 0;
    freexl_worksheet_dimensions(h, &rows, &cols);
    std::size_t cells = 0;
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, r, c, &v) == FREEXL_OK && v.type != FREEXL_CELL_NULL)
                ++cells;
        }
    freexl_close(h);
    return cells;
}

// Peak resident memory of the dump tool on one file, in megabytes.
double dumpPeakMb(const std::string& path)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(CQCX_DUMP, CQCX_DUMP, path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void line(const char* what, double value, const char* unit, double goal, const char* goalText)
{
    const bool ok = value >= 0 && value <= goal;
    std::printf("%-28s %9.1f %-3s  goal <= %7.1f %-3s (%s)  %s by %.0f%%\n", what, value, unit, goal, unit,
                goalText, ok ? "met" : "MISSED", goal > 0 ? (value - goal) / goal * 100.0 : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : "bench-workbooks";
    const std::string xlsx = dir + "/bench.xlsx", xls = dir + "/bench.xls", ods = dir + "/bench.ods";
    struct stat st
    {
    };
    if (stat(xlsx.c_str(), &st) != 0 || stat(xls.c_str(), &st) != 0 || stat(ods.c_str(), &st) != 0) {
        const std::string cmd =
            "/usr/bin/python3 " CQCX_SOURCE_DIR "/scripts/make-bench-workbooks.py '" + dir + "'";
        std::printf("making the workbooks: %s\n", cmd.c_str());
        if (std::system(cmd.c_str()) != 0)
            return 1;
    }
    // First, while this process is still small: a forked child counts the parent's pages until
    // it execs, and the kernel keeps that figure in the child's peak.
    const double peak = dumpPeakMb(xlsx);
    if (importOnce(xlsx) != 65535 || importOnce(xls) != 65535 || importOnce(ods) != 65535) {
        std::fprintf(stderr, "a benchmark workbook does not hold 65,535 rows\n");
        return 1;
    }

    std::printf("median CPU time of %d runs, 65,535 rows in 40 groups (read + pool rebuild)\n\n", kRuns);
    const double floorMs = medianMs([&] { bareScan(xlsx); });
    const double inflateMs = medianMs([&] { bareScan(xlsx, false); });
    const double xlsxMs = medianMs([&] { importOnce(xlsx); });
    const double freexlMs = medianMs([&] { freexlRead(xls); });
    const double xlsMs = medianMs([&] { importOnce(xls); });
    const double odsMs = medianMs([&] { importOnce(ods); });
    const double xlsxReadMs = medianMs([&] { readOnce(xlsx); });
    const double xlsReadMs = medianMs([&] { readOnce(xls); });
    const double odsReadMs = medianMs([&] { readOnce(ods); });
    const wb::ReadResult read = wb::readWorkbook(xlsx);
    const double poolsMs = medianMs([&] { fillPools(read.workbook->sheets.front()); });

    std::printf("%-28s %9.1f ms (inflating alone %.1f ms)\n", "floor: bare .xlsx scan", floorMs, inflateMs);
    std::printf("%-28s %9.1f ms\n", "FreeXL plain .xls read", freexlMs);
    std::printf("%-28s %9.1f / %.1f / %.1f ms (.xlsx / .xls / .ods)\n", "of which the read alone", xlsxReadMs,
                xlsReadMs, odsReadMs);
    std::printf("%-28s %9.1f ms (cell texts, QStrings, DrawState::rebuildPools)\n\n",
                "and the rows into the pools", poolsMs);
    line(".xlsx", xlsxMs, "ms", 2 * floorMs, "2x floor");
    line(".xls", xlsMs, "ms", 2 * freexlMs, "2x FreeXL");
    line(".ods", odsMs, "ms", 3 * xlsxMs, "3x .xlsx");
    line("cqcx-dump peak on .xlsx", peak, "MB", 40, "fixed");
    return 0;
}
