#include "gui/shell/application.h"

#include "core/draw/random.h"
#include "core/settings/settingsstore.h"
#include "gui/qtdesktop.h"
#include "gui/settings/appearance.h"
#include "gui/shell/shell.h"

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
    TimeSeededRandom random([&desktop] { return desktop.msecsSinceMidnight(); });
    Shell shell(desktop, settings, random);
    shell.startUp();
    return app.exec();
}
