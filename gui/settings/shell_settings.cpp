#include "gui/shell.h"

#include "gui/settings/settingswindow.h"

// The settings window, shown without modality; opening it while it is open brings up the same one.
void Shell::showSettings()
{
    SettingsWindow* w =
        single<SettingsWindow>(QStringLiteral("设置"), [this] { return new SettingsWindow(*this); });
    w->show();
    w->raise();
    w->activateWindow();
}
