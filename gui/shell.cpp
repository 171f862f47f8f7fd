/*
 * Registers the program's windows by key in m_windows and shows, finds or unloads the main window;
 * single() reuses an open window or creates one, so showMain returns the one instance.
 */
#include "gui/shell.h"

#include "gui/main/mainwindow.h"
#include "gui/spreadsheet/binding.h"

Shell::Shell(Desktop& desktop, SettingsStore& settings, RandomSource& random)
    : m_desktop(desktop), m_settings(settings), m_random(random),
      m_spreadsheet(std::make_unique<SpreadsheetBinding>(desktop))
{
}

Shell::~Shell()
{
    // QPointer reads null for a window already destroyed, and deleting null does nothing.
    for (const QPointer<QWidget>& w : std::as_const(m_windows))
        delete w.data();
}

MainWindow* Shell::mainWindow() const
{
    return qobject_cast<MainWindow*>(window(QStringLiteral("main")));
}

MainWindow* Shell::showMain()
{
    MainWindow* w = single<MainWindow>(QStringLiteral("main"), [this] { return new MainWindow(*this); });
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void Shell::unloadMain()
{
    if (MainWindow* w = mainWindow()) {
        // A draw still rolling ends without a result; nothing of it may tick on.
        w->abandonDraw();
        w->hide();
        // Removing the entry first leaves no slot pointing at the deleted window.
        m_windows.remove(QStringLiteral("main"));
        delete w;
    }
}
