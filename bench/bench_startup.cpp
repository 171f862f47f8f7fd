// Start-up to the main window shown, printed (never a pass/fail test). Counts from the start of
// the process (as the system recorded it) and from main(), to the first painted main window. It
// runs the program's own start-up: the application set up as the program sets it up (names, font
// substitutes, Qt's Chinese texts), then the shell's start-up sequence with its splash; only the
// settings and the journal live in a temporary folder.
#include "bench/firstpaint.h"
#include "core/draw/random.h"
#include "core/settings/settingsstore.h"
#include "gui/main/mainwindow.h"
#include "gui/qtdesktop.h"
#include "gui/shell/application.h"
#include "gui/shell/shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
// Milliseconds since the process was started, from /proc (resolution of the clock tick).
double processAgeMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return (up - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}
} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const double ageAtMain = processAgeMs();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    QTemporaryDir dir;
    QtDesktop desktop;
    SettingsStore settings(dir.filePath(QStringLiteral("cqcx.ini")));
    TimeSeededRandom random([&desktop] { return desktop.msecsSinceMidnight(); });
    Shell shell(desktop, settings, random, dir.filePath(QStringLiteral("journal")));

    shell.startUp();
    MainWindow* w = shell.mainWindow();
    bench::waitForFirstPaint(w, w->client());
    const double shownMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
    std::printf("start-up: main window shown and painted %.1f ms after main() (below 300 ms)\n", shownMs);
    if (ageAtMain >= 0)
        std::printf("start-up: the process was %.0f ms old when main() began (clock-tick resolution)\n",
                    ageAtMain);
    return 0;
}
