// Figures of a running draw with the production timers, printed (never a pass/fail test):
// CPU used by a 10-second roll, names shown per second, and the time from the stopping click
// to the final name and result line.
#include "core/draw/random.h"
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
    DrawState& state = shell.state();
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

    QElapsedTimer stop;
    stop.start();
    w->startButton->click();
    w->nameDisplay->repaint();
    w->resultList->repaint();
    const double stopMs = static_cast<double>(stop.nsecsElapsed()) / 1e6;

    std::printf("roll: %.1f s wall, %.3f s CPU = %.1f%% of one core (limit 10%%)\n", wallSeconds, cpu,
                100.0 * cpu / wallSeconds);
    std::printf("roll: %d names shown, %.1f per second (at least 50)\n", picks + 1,
                (picks + 1) / wallSeconds);
    std::printf(
        "stop: %.2f ms from the click to the final name and result line (below 20 ms); result \"%s\"\n",
        stopMs, qPrintable(w->resultList->toPlainText()));
    return 0;
}
