/*
 * Builds the program's objects and runs the Qt event loop: the application object with its names,
 * then the desktop, settings store and random source that the shell takes before it starts up.
 */
#include "app/application.h"

#include "app/qtdesktop.h"
#include "app/shell.h"
#include "draw/random.h"
#include "settings/appearance.h"
#include "settings/settingsstore.h"

#include <QApplication>

int runApplication(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Appearance::registerFontSubstitutes();
    QApplication::setApplicationName(QStringLiteral("cqcx"));
    QApplication::setOrganizationName(QStringLiteral("cqcx"));
    QApplication::setApplicationVersion(QStringLiteral(CQCX_VERSION));

    QtDesktop desktop;
    SettingsStore settings;
    // The lambda captures the desktop by reference, so the desktop is declared first and outlives
    // the random source.
    TimeSeededRandom random([&desktop] { return desktop.msecsSinceMidnight(); });
    Shell shell(desktop, settings, random);
    shell.startUp();
    return app.exec();
}
