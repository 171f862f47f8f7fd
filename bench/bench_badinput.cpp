// Peak memory of reading hostile and oversized workbooks: each file is read in a child process
// of its own, whose peak resident size (getrusage maxrss) is taken before and after the reading
// and printed beside the goal. The fixtures are written as streams, so the parent stays small.
// Files are read as the name import reads them, for columns A and B.
//
//   build/bench/bench_badinput [folder to keep the fixtures in]
#include "badworkbooks.h"
#include "workbook/workbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Goal for the peak in KiB, as ru_maxrss reports it on Linux: 64 × 1024 = 65536 KiB, printed as 64
// MB.
constexpr long kGoalKiB = 64 * 1024;

// Peak resident size of this process so far; it never falls, so a later reading includes every
// earlier peak.
long maxRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The record a child sends up the pipe as raw bytes, so it must stay plain data of fixed size.
struct Measure
{
    long before = 0;
    long after = 0;
    // The integer value of wb::ReadError; it stays -1 until a read has finished.
    int error = -1;
    // Last row of the first sheet, or 0 when no workbook or no sheet came back.
    int rows = 0;
    double seconds = 0;
};

// Reads path in a child process and reports its peak memory.
bool measure(const QString& path, Measure& out)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    // Child side: it closes the read end, reads and sends one Measure.
    if (pid == 0) {
        close(fds[0]);
        Measure m;
        // Taken after the fork, so it counts the pages the child shares with the parent; growth
        // subtracts them.
        m.before = maxRssKiB();
        timespec t0{}, t1{};
        clock_gettime(CLOCK_MONOTONIC, &t0);
        {
            const wb::ReadResult r = wb::readWorkbook(path.toStdString(), wb::ReadLimits::columns(1, 2));
            m.error = static_cast<int>(r.error);
            m.rows = r.workbook && !r.workbook->sheets.empty() ? r.workbook->sheets[0].lastRow() : 0;
        }
        clock_gettime(CLOCK_MONOTONIC, &t1);
        // Seconds and nanoseconds are summed separately: t0 = 1.9 s and t1 = 2.1 s give 1 + (-0.8)
        // = 0.2 s.
        m.seconds = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
        m.after = maxRssKiB();
        const ssize_t n = write(fds[1], &m, sizeof m);
        // _exit skips atexit handlers and the stdio buffers copied from the parent, so the header
        // is not printed twice; exit code 0 only when the whole record was written.
        _exit(n == static_cast<ssize_t>(sizeof m) ? 0 : 1);
    }
    // Closing the write end lets read return 0 instead of waiting if the child dies without
    // writing.
    close(fds[1]);
    const ssize_t n = read(fds[0], &out, sizeof out);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Success needs the full record and a child that exited normally with status 0.
    return n == static_cast<ssize_t>(sizeof out) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    // A folder given as argument keeps the fixtures, and existing files are reused on the next
    // run; otherwise the temporary folder is removed at exit.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const auto at = [&dir](const char* name) { return dir + QLatin1Char('/') + QString::fromUtf8(name); };
    const BadWorkbooks::Rows rows = {{"一组", "张华"}, {"二组", "李四"}};

    struct Case
    {
        const char* name;
        const char* file;
        std::function<bool(const QString&)> write;
    };
    const Case cases[] = {
        {"zip bomb, 300 MB part", "bomb300.xlsx",
         [](const QString& p) { return BadWorkbooks::writeZipBomb(p, 300ull << 20); }},
        {"zip bomb, 2 GB part", "bomb2g.xlsx",
         [](const QString& p) { return BadWorkbooks::writeZipBomb(p, 2000ull << 20); }},
        {"part of 200 MB, under the cap", "bomb200.xlsx",
         [](const QString& p) { return BadWorkbooks::writeZipBomb(p, 200ull << 20); }},
        {"100 sheets on one 200 MB part", "shared200.xlsx",
         [](const QString& p) { return BadWorkbooks::writeZipBomb(p, 200ull << 20, 100); }},
        {".xls naming one sheet 20000 times", "repeated.xls",
         [&](const QString& p) { return BadWorkbooks::writeRepeatedSheet(p, rows, 20000, 1000000); }},
        {".ods, 65536 x 16384 repeated cells", "repeat.ods",
         [](const QString& p) { return BadWorkbooks::writeOdsRepeat(p, 65536, 16384, 8); }},
        {".ods, repeated 200-character cells", "repeat200.ods",
         [](const QString& p) { return BadWorkbooks::writeOdsRepeat(p, 65536, 16384, 200); }},
        {".ods, 64 KB text, rows repeated", "repeatlong.ods",
         [](const QString& p) { return BadWorkbooks::writeOdsRepeat(p, 65536, 2, 65536); }},
        {".ods, 64 KB runs of spaces", "spaces.ods",
         [](const QString& p) { return BadWorkbooks::writeOdsSpaces(p, 10000); }},
        {"entity bomb", "entities.xlsx", [](const QString& p) { return BadWorkbooks::writeEntityBomb(p); }},
        {"claims 1048576 rows", "tall.xlsx",
         [&](const QString& p) { return BadWorkbooks::writeTallClaim(p, rows); }},
        {"65536 rows filled", "rows65536.xlsx",
         [](const QString& p) { return BadWorkbooks::writeFullHeight(p, 65536); }},
        {"1048576 rows filled", "rows1048576.xlsx",
         [](const QString& p) { return BadWorkbooks::writeFullHeight(p, 1048576); }},
        {"encrypted workbook", "encrypted.xls",
         [&](const QString& p) { return BadWorkbooks::writeXls(p, rows, true); }},
    };

    std::printf("%-32s %10s %-30s %9s %9s %9s %8s  goal < %ld MB\n", "case", "file KiB", "result", "before",
                "peak", "growth", "seconds", kGoalKiB / 1024);
    int over = 0;
    for (const Case& c : cases) {
        const QString path = at(c.file);
        // An existing file is read as it stands; a fixture that cannot be written stops the run
        // with code 2.
        if (!QFileInfo::exists(path) && !c.write(path)) {
            std::printf("%-32s fixture not written\n", c.name);
            return 2;
        }
        Measure m;
        if (!measure(path, m)) {
            std::printf("%-32s the reading process failed\n", c.name);
            // A failed child counts against the result but the other cases still run.
            ++over;
            continue;
        }
        const wb::ReadError error = static_cast<wb::ReadError>(m.error);
        const std::string result =
            error == wb::ReadError::None ? "read, " + std::to_string(m.rows) + " rows" : wb::describe(error);
        const long growth = m.after - m.before;
        // The peak after reading is judged, not the growth: 70000 KiB fails the goal however
        // little the read added.
        const bool ok = m.after < kGoalKiB;
        over += ok ? 0 : 1;
        std::printf("%-32s %10lld %-30s %7ld M %7ld M %7ld M %8.2f  %s\n", c.name,
                    static_cast<long long>(QFileInfo(path).size() / 1024), result.c_str(), m.before / 1024,
                    m.after / 1024, growth / 1024, m.seconds, ok ? "ok" : "OVER");
    }
    // Returns 0 only when every case stayed under the goal and every child succeeded.
    return over == 0 ? 0 : 1;
}
