// Import and reload of a full 65,535-row name list, from the command to 开始 enabled, against
// the engine's own reading of the same file. Prints the times and their ratio.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_import [groups...]
#include "core/draw/random.h"
#include "core/settings/settingsstore.h"
#include "gui/desktop.h"
#include "gui/main/mainwindow.h"
#include "gui/shell/shell.h"
#include "gui/ticker.h"
#include "workbook/workbook.h"
#include "workbook/xlsxwrite.h"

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
    QString path;
    QStringList messages;
    void message(QWidget*, const QString& text, const QString&, Icon) override { messages << text; }
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QFont> pickFont(QWidget*, const QFont&) override { return std::nullopt; }
    std::optional<QColor> pickColor(QWidget*, const QColor&) override { return std::nullopt; }
    bool openUrl(const QUrl&) override { return false; }
    QString findProgram(const QString&) override { return {}; }
    bool startProgram(const QString&) override { return false; }
    [[noreturn]] void exitNow(int code) override { std::exit(code); }
    Ticker* createTicker(QObject* parent) override { return new Ticker(parent); }
    qint64 msecsSinceMidnight() override { return 0; }
};

class FixedRandom final : public RandomSource
{
public:
    void reseed() override {}
    float next() override { return 0.5f; }
};

wb::Cell text(const std::string& s)
{
    wb::Cell c;
    c.type = wb::Cell::Type::Text;
    c.text = s;
    return c;
}

// What the event loop does once the click has been answered (the old pool is freed then).
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    constexpr int runs = 5;
    QTemporaryDir dir;
    BenchDesktop desktop;
    SettingsStore settings(dir.filePath(QStringLiteral("bench.ini")));
    FixedRandom random;
    Shell shell(desktop, settings, random);
    MainWindow* main = shell.showMain();

    std::printf("%-8s %10s %12s %8s %12s %8s\n", "groups", "read ms", "import ms", "ratio", "reload ms",
                "ratio");
    for (int groups : groupCounts) {
        const QString path = dir.filePath(QStringLiteral("names-%1.xlsx").arg(groups));
        wb::Workbook book;
        book.sheets.emplace_back();
        wb::Sheet& sheet = book.sheets.back();
        sheet.name = "基础数据";
        sheet.setCell(1, 1, text("组别/类别"));
        sheet.setCell(1, 2, text("姓名/代码"));
        for (int r = 2; r <= rows + 1; ++r) {
            sheet.setCell(r, 1, text("第" + std::to_string((r * 7919) % groups + 1) + "组"));
            sheet.setCell(r, 2, text("学生" + std::to_string(r - 1)));
        }
        const std::string error = wb::writeXlsx(path.toStdString(), book);
        if (!error.empty()) {
            std::fprintf(stderr, "cannot write the workbook: %s\n", error.c_str());
            return 1;
        }
        desktop.path = path;

        std::vector<double> read, imported, reloaded;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            const wb::ReadResult r = wb::readWorkbook(path.toStdString());
            read.push_back(t.nsecsElapsed() / 1e6);
            if (!r.workbook)
                return 1;

            main->startButton->setEnabled(false);
            t.restart();
            main->importAction->trigger();
            imported.push_back(t.nsecsElapsed() / 1e6);
            settle();
            if (!main->startButton->isEnabled() || shell.state().PoolRemaining != rows)
                return 1;

            main->startButton->setEnabled(false);
            t.restart();
            main->resetButton->click();
            reloaded.push_back(t.nsecsElapsed() / 1e6);
            settle();
            if (!main->startButton->isEnabled() || shell.state().PoolRemaining != rows)
                return 1;
        }
        if (!desktop.messages.isEmpty()) {
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(desktop.messages.first()));
            return 1;
        }
        const double base = median(read);
        std::printf("%-8d %10.1f %12.1f %8.2f %12.1f %8.2f\n", shell.state().groupCount(), base,
                    median(imported), median(imported) / base, median(reloaded), median(reloaded) / base);
    }
    return 0;
}
