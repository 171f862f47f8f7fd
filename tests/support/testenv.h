#pragma once

#include "core/settings/settingsstore.h"
#include "fakedesktop.h"
#include "gui/shell/shell.h"
#include "scriptedrandom.h"

#include <QApplication>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

// A whole program for one window test: settings in a temporary INI file, the desktop double,
// scripted random numbers and the shell that knows the windows.
struct TestEnv
{
    // journalFolder: where the results journal lives; a folder of its own when empty.
    explicit TestEnv(const QString& journalFolder = {})
    {
        QStandardPaths::setTestModeEnabled(true);
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("cqcx.ini")));
        shell = std::make_unique<Shell>(desktop, *settings, random,
                                        journalFolder.isEmpty() ? dir.filePath(QStringLiteral("journal"))
                                                                : journalFolder);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    FakeDesktop desktop;
    ScriptedRandom random;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Shell> shell;
};

// The directory of the committed test workbooks.
inline QString testDataDir()
{
    return QStringLiteral(CQCX_TEST_DATA);
}

// Fails the running test when a window is still shown.
inline void verifyNoWindowOpen()
{
    QStringList open;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget* w : all)
        if (w->isVisible())
            open << w->objectName();
    QVERIFY2(open.isEmpty(),
             qPrintable(QStringLiteral("window left open: ") + open.join(QStringLiteral(", "))));
}

// Ends a window test: every queued desktop answer was used, the program is taken down, and no
// window is left open.
inline void finishWindowTest(std::unique_ptr<TestEnv>& env)
{
    if (env)
        env->desktop.verifyDone();
    env.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    verifyNoWindowOpen();
}

// The key of the window with the given objectName, for tables of cases that name windows.
inline WindowKey windowKeyOf(const QString& objectName)
{
    static const QHash<QString, WindowKey> keys{
        {QStringLiteral("正在启动"), WindowKey::Splash},
        {QStringLiteral("main"), WindowKey::Main},
        {QStringLiteral("提示"), WindowKey::Prompt},
        {QStringLiteral("特权设置"), WindowKey::Privileged},
        {QStringLiteral("导入信息"), WindowKey::RangeImport},
        {QStringLiteral("启动页面"), WindowKey::Loading},
        {QStringLiteral("重新加载"), WindowKey::Reloading},
        {QStringLiteral("设置"), WindowKey::Settings},
        {QStringLiteral("about"), WindowKey::About},
        {QStringLiteral("使用教程"), WindowKey::Help},
        {QStringLiteral("lxzz"), WindowKey::Contact},
        {QStringLiteral("弹窗"), WindowKey::Notice},
    };
    Q_ASSERT(keys.contains(objectName));
    return keys.value(objectName);
}
