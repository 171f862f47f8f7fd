#include "gui/shell.h"

#include "gui/info/aboutwindow.h"
#include "gui/info/contactwindow.h"
#include "gui/info/helpwindow.h"
#include "gui/info/noticewindow.h"

// The about, help and contact windows and the notice window at the end of the exit sequence.
// Each exists at most once; showing an open one brings it up again.

void Shell::showAbout()
{
    single<AboutWindow>(QStringLiteral("about"), [this] { return new AboutWindow(m_desktop); })->bringUp();
}

void Shell::showHelp()
{
    single<HelpWindow>(QStringLiteral("使用教程"), [] { return new HelpWindow; })->bringUp();
}

void Shell::showContact()
{
    single<ContactWindow>(QStringLiteral("lxzz"), [] { return new ContactWindow; })->bringUp();
}

void Shell::showNotice()
{
    NoticeWindow* w =
        single<NoticeWindow>(QStringLiteral("弹窗"), [this] { return new NoticeWindow(m_desktop); });
    w->show();
    w->raise();
}
