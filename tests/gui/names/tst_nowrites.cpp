// The program writes its settings and the files the user chose, and nothing else: a whole
// session (start-up, import, reload, template, settings saved) runs with HOME, the XDG folders
// and TMPDIR inside one empty temporary folder, whose files are listed before and after.
#include "badworkbooks.h"
#include "core/settings/settingsstore.h"
#include "fakedesktop.h"
#include "gui/main/mainwindow.h"
#include "gui/settings/settingswindow.h"
#include "gui/shell/shell.h"
#include "scriptedrandom.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Set before the application object exists, so that nothing has looked at the old ones.
QString g_root;

// Maps each file under root, by its path relative to root, to the SHA-1 of its contents. Hidden
// and system files are included, at every depth. A file that cannot be opened gets an empty hash
// but still counts as present.
QMap<QString, QByteArray> listing(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QByteArray hash;
        if (f.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
        out.insert(QDir(root).relativeFilePath(path), hash);
    }
    return out;
}

} // namespace

class TestNoWrites : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onlySettingsAndChosenFiles()
    {
        const QString input = g_root + QStringLiteral("/输入/名单.xlsx");
        // The input and output folders exist before the first listing, so only what the session
        // writes shows up as created.
        QVERIFY(QDir().mkpath(QFileInfo(input).absolutePath()));
        QVERIFY(BadWorkbooks::writeXlsx(input, {{"甲", "1号"}, {"乙", "2号"}}));
        QVERIFY(QDir().mkpath(g_root + QStringLiteral("/输出")));
        const QString chosenTemplate = g_root + QStringLiteral("/输出/模板.xlsx");
        const QMap<QString, QByteArray> before = listing(g_root);

        {
            FakeDesktop desktop;
            ScriptedRandom random;
            SettingsStore settings; // the user's own store
            auto shell = std::make_unique<Shell>(desktop, settings, random);
            shell->startUp();
            MainWindow* main = shell->mainWindow();
            QVERIFY(main);

            desktop.answerFile(input);
            main->importAction->trigger();
            QCOMPARE(shell->drawState().PoolRemaining, 2);
            main->resetButton->click();
            // Reset reloads the same file, so the pool is back to 2.
            QCOMPARE(shell->drawState().PoolRemaining, 2);

            desktop.answerFile(chosenTemplate);
            main->templateAction->trigger();
            // The template is written after the command returns to the event loop, hence the
            // waiting checks.
            QTRY_VERIFY(QFile::exists(chosenTemplate));
            QTRY_COMPARE(desktop.openedFiles.size(), 1);

            shell->bringUp(WindowKey::Settings);
            auto* window = qobject_cast<SettingsWindow*>(shell->findWindow(WindowKey::Settings));
            QVERIFY(window);
            // Confirming the settings window saves the settings, and the store reports that this
            // save did not fail.
            window->okButton->click();
            QCOMPARE(desktop.messageTexts(),
                     QStringList{QStringLiteral("设置成功，请重新导入数据，才能运行！")});
            QVERIFY(!settings.lastSaveFailed());
#ifdef Q_OS_WIN
            // Windows keeps the user's settings in the registry, not in a file.
            QVERIFY(settings.fileName().contains(QStringLiteral("\\VB and VBA Program Settings\\cqcx")));
#else
            // Outside Windows, the redirected HOME and XDG variables put the settings file under
            // the temporary root.
            QVERIFY(settings.fileName().startsWith(g_root + u'/'));
#endif
            desktop.verifyDone();
            // The shell is destroyed and deferred deletes are flushed inside the block, so closing
            // work finishes before the second listing.
            shell.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        const QMap<QString, QByteArray> after = listing(g_root);
        QStringList created, changed;
        // Files present in both listings with different hashes count as changed. New ones count as
        // created. Files that disappear are not checked.
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!before.contains(it.key()))
                created << it.key();
            else if (before.value(it.key()) != it.value())
                changed << it.key();
        }
        // No file that was there before was changed, the input workbook included.
        QCOMPARE(changed, QStringList{});
#ifdef Q_OS_WIN
        QStringList expected{QStringLiteral("输出/模板.xlsx")}; // the settings went to the registry
#else
        // A fresh store reports the same file name as the session's store, which gives the one
        // file the settings are expected to create.
        const QString ini = QDir(g_root).relativeFilePath(SettingsStore().fileName());
        QStringList expected{ini, QStringLiteral("输出/模板.xlsx")};
#endif
        expected.sort();
        created.sort();
        QCOMPARE(created, expected);
    }
};

// A hand-written main lets the variables below be set before QApplication is constructed. The test
// returns 2 when no temporary folder can be made.
int main(int argc, char** argv)
{
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    g_root = root.path();
    const struct
    {
        const char* variable;
        const char* folder;
    } places[] = {{"HOME", "home"},
                  {"XDG_CONFIG_HOME", "home/.config"},
                  {"XDG_DATA_HOME", "home/.local/share"},
                  {"XDG_CACHE_HOME", "home/.cache"},
                  {"XDG_STATE_HOME", "home/.local/state"},
                  {"XDG_RUNTIME_DIR", "run"},
                  {"TMPDIR", "tmp"}};
    for (const auto& p : places) {
        const QString folder = g_root + u'/' + QString::fromLatin1(p.folder);
        QDir().mkpath(folder);
        // Each folder gets owner-only access. The XDG base directory specification requires mode
        // 0700 for XDG_RUNTIME_DIR.
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(p.variable, QFile::encodeName(folder));
    }
    QApplication app(argc, argv);
    // The QTemporaryDir, with everything the session wrote in it, is removed when main returns
    // after qExec.
    TestNoWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nowrites.moc"
