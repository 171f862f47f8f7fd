// bench_read [DIR]: reads the benchmark workbooks (made by scripts/make-bench-workbooks.py into
// DIR, default bench-workbooks/ under the current folder) the way the import does, and prints
// each figure beside its goal, as the median of thread CPU time with min-max:
//   .xlsx  read + pool rebuild <= 2x a bare scan that only inflates the sheet and the shared
//          strings and walks their bytes (measured here, in the same run)
//   .xls   <= 2x FreeXL's own plain read of the same file
//   .ods   <= 3x the .xlsx figure, and <= 1.3x a one-pass floor that inflates content.xml and
//          walks its bytes
//   .csv   <= 1.5x a floor that reads the file, splits its lines and fields honouring quotes and
//          makes the fields of columns A and B: strings for the read alone, QStrings (what the
//          pools hold) for the import
//   1,048,575 rows of .xlsx <= 2x the same file cut at 65,535 rows, in the program and through
//          the dump tool (whole process, CPU), whose peak memory stays < 48 MB
//   the dump tool's peak memory on the .xlsx < 40 MB

#include "bench/benchstats.h"
#include "bench/childrun.h"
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

// What the name import asks the engine for: columns A and B.
wb::ReadLimits nameListLimits()
{
    wb::ReadLimits limits;
    limits.maxColumn = 2;
    return limits;
}

std::size_t readOnce(const std::string& path)
{
    const wb::ReadResult r = wb::readWorkbook(path, nameListLimits());
    return r.workbook ? r.workbook->sheets.size() : 0;
}

// The rows of a read sheet into the draw state as the import does it: count, the range's
// entries in one call (NameList::readRows through the embedded engine), rebuild the pools.
std::size_t fillPools(const wb::Sheet& sheet)
{
    const int rows = wb::dataRows(sheet, true);
    std::vector<Entry> entries = xl::rangeEntries(sheet, 2, rows + 1);
    DrawState state;
    state.rebuildPools(std::move(entries));
    return static_cast<std::size_t>(state.PoolRemaining);
}

// The import: read, then fill the pools.
std::size_t importOnce(const std::string& path)
{
    const wb::ReadResult r = wb::readWorkbook(path, nameListLimits());
    if (!r.workbook) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), wb::describe(r).c_str());
        std::exit(1);
    }
    return fillPools(r.workbook->sheets.front());
}

// The floor: inflate the two parts and walk every byte, nothing else. Without the walk it is
// the part of the floor (and of every read) that no reader can save.
std::size_t bareScan(const std::string& path, bool walk = true,
                     std::initializer_list<const char*> parts = {"xl/sharedStrings.xml",
                                                                 "xl/worksheets/sheet1.xml"})
{
    unzFile z = unzOpen64(path.c_str());
    std::size_t tags = 0;
    std::vector<char> buf(1 << 16);
    for (const char* part : parts) {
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

// The bare .csv split: read the file and count its lines and fields, nothing else. It makes no
// field, so it is no floor for a reader that must; it is printed for comparison.
std::size_t csvSplit(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        std::exit(1);
    std::string data;
    char block[1 << 16];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0)
        data.append(block, n);
    std::fclose(f);
    std::size_t fields = 0, lines = 0, fieldStart = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == ',' || c == '\n') {
            fields += i > fieldStart;
            fieldStart = i + 1;
            lines += c == '\n';
        }
    }
    return fields + lines;
}

// The .csv floors: the work no reader of the file can skip. Read it whole, split it into lines
// and fields honouring quotes (a quoted field keeps its commas and line ends, "" in it is one
// quote), and make each field of columns A and B into what is kept: make(field) is a string for
// the cells of a read, a QString for the rows of the pools.
template <class T, class Make> std::size_t csvFields(const std::string& path, Make&& make)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        std::exit(1);
    std::fseek(f, 0, SEEK_END);
    std::string data(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::fseek(f, 0, SEEK_SET);
    data.resize(std::fread(data.data(), 1, data.size(), f));
    std::fclose(f);
    std::vector<T> kept;
    std::string quoted;
    int column = 1;
    const char* p = data.data();
    const char* const end = p + data.size();
    while (p < end) {
        std::string_view field;
        if (*p == '"') {
            quoted.clear();
            for (++p; p < end; ++p) {
                if (*p != '"')
                    quoted += *p;
                else if (p + 1 < end && p[1] == '"')
                    quoted += '"', ++p;
                else
                    break;
            }
            for (++p; p < end && *p != ',' && *p != '\n' && *p != '\r'; ++p)
                quoted += *p;
            field = quoted;
        } else {
            const char* start = p;
            while (p < end && *p != ',' && *p != '\n' && *p != '\r')
                ++p;
            field = std::string_view(start, static_cast<std::size_t>(p - start));
        }
        if (column <= 2 && !field.empty())
            kept.push_back(make(field));
        if (p < end && *p == ',') {
            ++column;
        } else {
            column = 1;
            p += p + 1 < end && p[0] == '\r' && p[1] == '\n';
        }
        ++p;
    }
    return kept.size();
}

std::size_t csvCells(const std::string& path)
{
    return csvFields<std::string>(path, [](std::string_view field) { return std::string(field); });
}

std::size_t csvQStrings(const std::string& path)
{
    return csvFields<QString>(path, [](std::string_view field) {
        return QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
    });
}

// CPU time (user + system) and peak memory of the dump tool on one file, in a process of its own.
bench::ChildRun dumpRun(const std::string& path)
{
    return bench::runChild({CQCX_DUMP, path}, false);
}

bench::Stats dumpCpu(const std::string& path, int runs, double& peakMb)
{
    std::vector<double> times;
    peakMb = 0;
    for (int i = 0; i < runs; ++i) {
        const bench::ChildRun run = dumpRun(path);
        if (run.cpuMs < 0) {
            std::fprintf(stderr, "%s: the dump tool failed\n", path.c_str());
            std::exit(1);
        }
        times.push_back(run.cpuMs);
        peakMb = std::max(peakMb, run.peakMb);
    }
    return bench::statsOf(times);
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
    return dumpRun(path).peakMb;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : "bench-workbooks";
    const std::string xlsx = dir + "/bench.xlsx", xls = dir + "/bench.xls", ods = dir + "/bench.ods",
                      csv = dir + "/bench.csv", shortXlsx = dir + "/short.xlsx", tall = dir + "/tall.xlsx";
    struct stat st
    {
    };
    bool complete = true;
    for (const std::string& file : {xlsx, xls, ods, csv, shortXlsx, tall})
        complete = complete && stat(file.c_str(), &st) == 0;
    if (!complete) {
        const std::string cmd =
            "/usr/bin/python3 " CQCX_SOURCE_DIR "/scripts/make-bench-workbooks.py '" + dir + "'";
        std::printf("making the workbooks: %s\n", cmd.c_str());
        if (std::system(cmd.c_str()) != 0)
            return 1;
    }
    // First, while this process is still small: a forked child counts the parent's pages until
    // it execs, and the kernel keeps that figure in the child's peak.
    const double peak = dumpPeakMb(xlsx);
    double shortPeak = 0, tallPeak = 0;
    const bench::Stats dumpShort = dumpCpu(shortXlsx, kRuns, shortPeak);
    const bench::Stats dumpTall = dumpCpu(tall, kRuns, tallPeak);
    for (const std::string& file : {xlsx, xls, ods, csv, shortXlsx, tall})
        if (importOnce(file) != 65535) {
            std::fprintf(stderr, "%s does not hold 65,535 rows as the import counts them\n", file.c_str());
            return 1;
        }

    std::printf("thread CPU time, median (min-max) of %d runs; 65,535 rows in 40 groups, read with the\n"
                "name list's columns + pool rebuild unless said\n\n",
                kRuns);
    const bench::Stats floor = bench::timeCpu(kRuns, [&] { bareScan(xlsx); });
    const bench::Stats inflate = bench::timeCpu(kRuns, [&] { bareScan(xlsx, false); });
    const bench::Stats xlsxImport = bench::timeCpu(kRuns, [&] { importOnce(xlsx); });
    const bench::Stats freexl = bench::timeCpu(kRuns, [&] { freexlRead(xls); });
    const bench::Stats xlsImport = bench::timeCpu(kRuns, [&] { importOnce(xls); });
    const bench::Stats odsFloor = bench::timeCpu(kRuns, [&] { bareScan(ods, true, {"content.xml"}); });
    const bench::Stats odsImport = bench::timeCpu(kRuns, [&] { importOnce(ods); });
    const bench::Stats odsRead = bench::timeCpu(kRuns, [&] { readOnce(ods); });
    const bench::Stats csvBare = bench::timeCpu(kRuns, [&] { csvSplit(csv); });
    const bench::Stats csvCellFloor = bench::timeCpu(kRuns, [&] { csvCells(csv); });
    const bench::Stats csvStringFloor = bench::timeCpu(kRuns, [&] { csvQStrings(csv); });
    const bench::Stats csvImport = bench::timeCpu(kRuns, [&] { importOnce(csv); });
    const bench::Stats csvRead = bench::timeCpu(kRuns, [&] { readOnce(csv); });
    const bench::Stats shortRead = bench::timeCpu(kRuns, [&] { readOnce(shortXlsx); });
    const bench::Stats tallRead = bench::timeCpu(kRuns, [&] { readOnce(tall); });
    const bench::Stats xlsxRead = bench::timeCpu(kRuns, [&] { readOnce(xlsx); });
    const bench::Stats xlsRead = bench::timeCpu(kRuns, [&] { readOnce(xls); });
    const wb::ReadResult read = wb::readWorkbook(xlsx, nameListLimits());
    const bench::Stats pools = bench::timeCpu(kRuns, [&] { fillPools(read.workbook->sheets.front()); });

    std::printf("%-34s %7.1f ms (inflating alone %.1f ms)\n", "floor: bare .xlsx scan", floor.median,
                inflate.median);
    std::printf("%-34s %7.1f ms\n", "FreeXL plain .xls read", freexl.median);
    std::printf("%-34s %7.1f ms (into cells %.1f ms, into QStrings %.1f ms)\n",
                "floor: .csv split, no fields made", csvBare.median, csvCellFloor.median,
                csvStringFloor.median);
    std::printf("%-34s %7.1f / %.1f / %.1f / %.1f ms (.xlsx / .xls / .ods / .csv)\n",
                "of which the read alone", xlsxRead.median, xlsRead.median, odsRead.median, csvRead.median);
    std::printf("%-34s %7.1f ms (cell texts, QStrings, DrawState::rebuildPools)\n\n",
                "and the rows into the pools", pools.median);
    bench::header();
    bench::ratioLine(".xlsx vs bare scan", xlsxImport, floor, 2);
    bench::ratioLine(".xls vs FreeXL", xlsImport, freexl, 2);
    bench::ratioLine(".ods vs .xlsx", odsImport, xlsxImport, 3);
    bench::ratioLine(".ods vs one-pass scan", odsImport, odsFloor, 1.3);
    bench::ratioLine(".ods read alone vs one-pass scan", odsRead, odsFloor, 1.3);
    bench::ratioLine(".csv vs split into QStrings", csvImport, csvStringFloor, 1.5);
    bench::ratioLine(".csv read alone vs split into cells", csvRead, csvCellFloor, 1.5);
    bench::ratioLine("1,048,575 rows vs 65,535, read", tallRead, shortRead, 2);
    bench::ratioLine("the same, cqcx-dump process CPU", dumpTall, dumpShort, 2);
    bench::limitLine("cqcx-dump peak, 1,048,575 rows", tallPeak, 48, "MB");
    bench::limitLine("cqcx-dump peak, 65,535 rows", shortPeak, 48, "MB");
    bench::limitLine("cqcx-dump peak on bench.xlsx", peak, 40, "MB");
    return 0;
}
