// Figures of a running draw with the production timers, printed (never a pass/fail test):
// CPU used by a 10-second roll, names shown per second, and the time from the stopping click
// to the final name and result line. That time is wall time, since the wait for the disk is
// part of what the audience sees; its floor is the disk alone, a result appended to a journal
// of its own and synced, measured in the same run.
#include "bench/benchstats.h"
#include "core/draw/random.h"
#include "core/journal/journal.h"
#include "core/settings/settingsstore.h"
#include "gui/main/mainwindow.h"
#include "gui/qtdesktop.h"
#include "gui/settings/appearance.h"
#include "gui/shell/shell.h"
#include "gui/ticker.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Appearance::registerFontSubstitutes();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    // "long": every name is too wide for the display, so each one shown is fitted.
    const bool longNames = argc > 2 && QByteArray(argv[2]) == "long";

    QTemporaryDir dir;
    QtDesktop desktop;
    SettingsStore settings(dir.filePath(QStringLiteral("cqcx.ini")));
    TimeSeededRandom random([&desktop] { return desktop.msecsSinceMidnight(); });
    Shell shell(desktop, settings, random, dir.filePath(QStringLiteral("journal")));

    std::vector<Entry> pool;
    for (int i = 1; i <= 2000; ++i)
        pool.push_back(
            {QStringLiteral("组%1").arg(i % 12 + 1),
             longNames ? QStringLiteral("阿卜杜热合曼买买提江艾力克木%1号").arg(i, 5, 10, QLatin1Char('0'))
                       : QStringLiteral("姓名%1").arg(i)});
    DrawState& state = shell.drawState();
    state.rebuildPools(pool);
    state.WorkbookPath = QStringLiteral("/bench/names.xlsx");
    state.GroupDrawCount.assign(static_cast<std::size_t>(state.groupCount()), 0);

    MainWindow* w = shell.showMain();
    w->groupSelector->addItem(QStringLiteral("全部"));
    w->groupSelector->addItems(state.GroupIndex);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    int picks = 0;
    QObject::connect(w->rollTicker(), &Ticker::tick, w, [&picks] { ++picks; });

    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    w->startButton->click();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double wallSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpu0;

    // The first stop of a session also creates its journal file; the later ones append.
    const int stops = 15;
    std::vector<double> stopMs;
    for (int i = 0; i < stops; ++i) {
        if (i > 0) {
            w->startButton->click();
            QElapsedTimer roll;
            roll.start();
            while (roll.elapsed() < 120)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QElapsedTimer stop;
        stop.start();
        w->startButton->click();
        w->nameDisplay->repaint();
        w->resultList->repaint();
        stopMs.push_back(static_cast<double>(stop.nsecsElapsed()) / 1e6);
    }
    const double firstStopMs = stopMs.front();

    Journal disk(dir.filePath(QStringLiteral("floor")));
    disk.beginSession(QStringLiteral("/bench/names.xlsx"), QDateTime::currentDateTime());
    std::vector<double> syncMs;
    for (int i = 0; i < stops; ++i) {
        QElapsedTimer sync;
        sync.start();
        disk.record({QDateTime::currentDateTime(), QStringLiteral("全部"), QStringLiteral("组1"),
                     QStringLiteral("姓名%1").arg(i), i + 1, true});
        syncMs.push_back(static_cast<double>(sync.nsecsElapsed()) / 1e6);
    }

    std::printf("roll: %.1f s wall, %.3f s CPU = %.1f%% of one core (limit 10%%)\n", wallSeconds, cpu,
                100.0 * cpu / wallSeconds);
    std::printf("roll: %d names shown, %.1f per second (at least 50)\n", picks + 1,
                (picks + 1) / wallSeconds);
    std::printf(
        "stop: %d stops from the click to the final name and result line, wall time (first %.1f ms):\n",
        stops, firstStopMs);
    // The disk's share varies with the disk; what the goal asks is the whole wait.
    const bench::Stats stop = bench::statsOf(stopMs), sync = bench::statsOf(syncMs);
    std::printf("stop %.1f ms (%.1f-%.1f), of which the disk alone (append and sync) %.1f ms (%.1f-%.1f): "
                "%.2fx the disk\n",
                stop.median, stop.min, stop.max, sync.median, sync.min, sync.max,
                sync.median > 0 ? stop.median / sync.median : 0.0);
    bench::limitLine("stop, median", stop.median, 20, "ms");
    return 0;
}
