// Import and reload of a full 65,535-row name list, from the command to 开始 enabled, against
// the engine's own reading of the same file (as the import asks for it, columns A and B).
// Prints process CPU times, median with min-max, and their ratio; the goal is 1.3 with one
// group per row.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_import [groups...]
#include "bench/benchstats.h"
#include "core/draw/random.h"
#include "core/settings/settingsstore.h"
#include "gui/desktop.h"
#include "gui/main/mainwindow.h"
#include "gui/shell/shell.h"
#include "gui/ticker.h"
#include "tests/support/namelistbook.h"
#include "workbook/workbook.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers every open dialog with one path; any message means the run went wrong.
class BenchDesktop final : public Desktop
{
public:
    // The path every open-file dialog returns; set per workbook before the runs.
    QString path;
    // Texts of every message box; any at all fails the benchmark after the runs.
    QStringList messages;
    void message(QWidget*, const QString& text, const QString&, Icon) override { messages << text; }
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QFont> pickFont(QWidget*, const QFont&) override { return std::nullopt; }
    std::optional<QColor> pickColor(QWidget*, const QColor&) override { return std::nullopt; }
    bool openUrl(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
    QString findProgram(const QString&) override { return {}; }
    bool startProgram(const QString&) override { return false; }
    [[noreturn]] void exitNow(int code) override { std::exit(code); }
    void quit() override {}
    // A real Ticker, so timers behave as in the program.
    Ticker* createTicker(QObject* parent) override { return new Ticker(parent); }
    qint64 msecsSinceMidnight() override { return 0; }
    QDateTime now() override { return QDateTime::currentDateTime(); }
};

// Draws always get 0.5 and reseeding does nothing, so every run is the same.
class FixedRandom final : public RandomSource
{
public:
    void reseed() override {}
    float next() override { return 0.5f; }
};

// What the event loop does once the click has been answered (the old pool is freed then).
void settle()
{
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions posted at this loop level, so they are
    // sent here, outside the timed span.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string spread(const bench::Stats& s)
{
    char text[64];
    // Median 12.34, min 11.0, max 15.66 print as "12.3 (11.0-15.7)".
    std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", s.median, s.min, s.max);
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::vector<int> groupCounts;
    for (int i = 1; i < argc; ++i)
        groupCounts.push_back(std::max(1, std::atoi(argv[i])));
    if (groupCounts.empty())
        groupCounts = {30, 65535};

    constexpr int rows = 65535;
    constexpr int runs = 9;
    QTemporaryDir dir;
    BenchDesktop desktop;
    SettingsStore settings(dir.filePath(QStringLiteral("bench.ini")));
    FixedRandom random;
    // Settings and journal live in the temporary folder.
    Shell shell(desktop, settings, random, dir.filePath(QStringLiteral("journal")));
    MainWindow* main = shell.showMain();

    std::printf("process CPU ms, median (min-max) of %d runs\n", runs);
    std::printf("%-8s %20s %20s %7s %20s %7s %6s\n", "groups", "read", "import", "ratio", "reload", "ratio",
                "goal");
    for (int groups : groupCounts) {
        const QString path = dir.filePath(QStringLiteral("names-%1.xlsx").arg(groups));
        NameRows names;
        // Rows 2 to 65536 give 65535 names; 7919 shares no factor with 65535, so with 65535 groups
        // each row gets its own group, while with 30 groups row 2 gives 15838 % 30 + 1 = 29.
        for (int r = 2; r <= rows + 1; ++r)
            names.emplace_back(QStringLiteral("第%1组").arg((r * 7919) % groups + 1),
                               QStringLiteral("学生%1").arg(r - 1));
        // An empty string means the workbook was written.
        if (const std::string error = writeNameList(path, names); !error.empty()) {
            std::fprintf(stderr, "cannot write the workbook: %s\n", error.c_str());
            return 1;
        }
        desktop.path = path;

        std::vector<double> read, imported, reloaded;
        for (int i = 0; i < runs; ++i) {
            wb::ReadLimits limits;
            limits.maxColumn = 2;
            double start = bench::processCpuMs();
            {
                // The result is freed inside the timed span, as the import also frees its read.
                const wb::ReadResult r = wb::readWorkbook(path.toStdString(), limits);
                if (!r.workbook)
                    return 1;
            }
            read.push_back(bench::processCpuMs() - start);

            // Disabling Start first lets the check after the import prove the import enabled it
            // again.
            main->startButton->setEnabled(false);
            start = bench::processCpuMs();
            // Triggering the action opens the file dialog, which BenchDesktop answers with path.
            main->importAction->trigger();
            imported.push_back(bench::processCpuMs() - start);
            settle();
            // Every row must be in the pool, or the run is void.
            if (!main->startButton->isEnabled() || shell.drawState().PoolRemaining != rows)
                return 1;

            main->startButton->setEnabled(false);
            start = bench::processCpuMs();
            // Reset reloads the same file, timed the same way.
            main->resetButton->click();
            reloaded.push_back(bench::processCpuMs() - start);
            settle();
            if (!main->startButton->isEnabled() || shell.drawState().PoolRemaining != rows)
                return 1;
        }
        if (!desktop.messages.isEmpty()) {
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(desktop.messages.first()));
            return 1;
        }
        const bench::Stats base = bench::statsOf(read), import = bench::statsOf(imported),
                           reload = bench::statsOf(reloaded);
        // Ratios of medians: a read of 100 ms and an import of 125 ms give 1.25, which meets 1.3.
        const double importRatio = import.median / base.median, reloadRatio = reload.median / base.median;
        // Only the one-group-per-row case is judged against the goal.
        const bool goal = groups == rows;
        // The group count printed is the one the draw state counted, not the one asked for.
        std::printf("%-8d %20s %20s %7.2f %20s %7.2f %6s  %s\n", shell.drawState().groupCount(),
                    spread(base).c_str(), spread(import).c_str(), importRatio, spread(reload).c_str(),
                    reloadRatio, goal ? "1.30" : "",
                    !goal                                      ? ""
                    : importRatio <= 1.3 && reloadRatio <= 1.3 ? "met"
                                                               : "MISSED");
    }
    return 0;
}
