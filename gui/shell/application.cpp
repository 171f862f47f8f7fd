/*
 * Builds and runs the application: prepareApplication sets names, font substitutes and Qt's
 * Chinese translation; runApplication then creates the desktop, settings store, time-seeded random
 * source and shell, runs the start-up sequence and enters the event loop.
 */
#include "gui/shell/application.h"

#include "core/draw/random.h"
#include "core/settings/settingsstore.h"
#include "gui/qtdesktop.h"
#include "gui/settings/appearance.h"
#include "gui/shell/shell.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslation(QCoreApplication& app)
{
    const QStringList folders{
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    for (const QString& folder : folders) {
        // Parented to app, so one that gets installed lives as long as the application; one that
        // fails is deleted at once.
        auto* translator = new QTranslator(&app);
        // installTranslator must also succeed; the first folder that yields both ends the search.
        if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

void prepareApplication(QApplication& app)
{
    Appearance::registerFontSubstitutes();
    QApplication::setApplicationName(QStringLiteral("cqcx"));
    QApplication::setOrganizationName(QStringLiteral("cqcx"));
    QApplication::setApplicationVersion(QStringLiteral(CQCX_VERSION));
    installQtTranslation(app);
    // The program does not end with its last visible window: during the exit countdown no window
    // is shown at all. The shell ends it (Shell::endWhenNothingIsLeft).
    QApplication::setQuitOnLastWindowClosed(false);
}

int runApplication(int argc, char* argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);

    QtDesktop desktop;
    SettingsStore settings;
    // The seed comes from the desktop's milliseconds since midnight, read through the lambda.
    TimeSeededRandom random([&desktop] { return desktop.msecsSinceMidnight(); });
    Shell shell(desktop, settings, random);
    shell.startUp();
    return app.exec();
}
