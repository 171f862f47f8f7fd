#include "gui/shell.h"

#include "gui/spreadsheet/binding.h"
#include "gui/spreadsheet/startupsplash.h"

#include <QCoreApplication>
#include <memory>

// The start-up sequence: splash, detection, main window. The splash is painted before the
// detection blocks the thread, and goes away whatever the detection does.
void Shell::startUp()
{
    {
        std::unique_ptr<StartupSplash> splash(
            single<StartupSplash>(QStringLiteral("正在启动"), [] { return new StartupSplash; }));
        splash->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        splash->repaint();
        spreadsheet().DetectSpreadsheetApp();
    }
    showMain();
}
