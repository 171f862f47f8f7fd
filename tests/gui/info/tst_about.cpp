/*
 * Qt Test cases for the about window, each run against a fresh TestEnv that init makes and cleanup
 * passes to finishWindowTest. Every test opens the window the way the program does, through the
 * shell's bringUp, and fetches it back with findWindow. The data-driven cases pair each _data
 * function's rows with QFETCH in the test of the same name. They cover how versions are formatted,
 * the pixel rectangles and fonts of the named child widgets, which system-information program is
 * started from a faked PATH, and every way the window can be closed. env->desktop stands in for
 * the desktop: it supplies the programs on the path and the start result, and records the programs
 * started and the messages shown.
 */
#include "gui/apptitle.h"
#include "gui/info/aboutwindow.h"
#include "gui/settings/appearance.h"
#include "testenv.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using Programs = QHash<QString, QString>;
// Registers the name-to-path hash so QTest::addColumn and QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(Programs)

class TestAbout : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    // Opens or raises the about window through the shell; the qobject_cast gives null if
    // findWindow returns nothing or another class, and only loadFillsTheTexts checks that.
    AboutWindow* showAbout()
    {
        env->shell->bringUp(WindowKey::About);
        return qobject_cast<AboutWindow*>(env->shell->findWindow(WindowKey::About));
    }

private Q_SLOTS:
    // Runs once before all tests, so the font substitutes Appearance registers are in place before
    // any window chooses its fonts.
    void initTestCase() { Appearance::registerFontSubstitutes(); }
    // Qt Test calls init and cleanup around every test and every data row, so no row sees a window
    // or fake state left by another.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { finishWindowTest(env); }

    void loadFillsTheTexts()
    {
        AboutWindow* w = showAbout();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), QStringLiteral("关于 Tolvane抽签程序"));
        QCOMPARE(w->titleLabel->text(), appTitle());
        // Compares against versionText of the build's own version, so this holds whatever version
        // is built; the formatting rules themselves are tested in versionText.
        QCOMPARE(w->versionLabel->text(), AboutWindow::versionText(QStringLiteral(CQCX_VERSION)));
        QCOMPARE(w->descriptionLabel->text(),
                 QStringLiteral("    "
                                "Tolvane随机抽签程序是一款使用简单、操作方便的随机"
                                "抽签软件。适用于各种随机抽签活动，如活动抽签！"));
        QCOMPARE(w->warningLabel->text(), QStringLiteral("警告："));
        QCOMPARE(w->disclaimerLabel->text(),
                 QStringLiteral("    "
                                "本程序只能用于个人或单位抽签活动用，不能用于赌博等"
                                "目的的活动，如有违反，本作者不承担任何责任！"));
        QCOMPARE(w->okButton->text(), QStringLiteral("确定"));
        QCOMPARE(w->systemInfoButton->text(), QStringLiteral("系统信息(&S)..."));
        // The emblem label must have an image loaded, not just exist.
        QVERIFY(!w->emblemImage->pixmap().isNull());
    }

    // The build's version is a CMake project version: the label shows it as it is.
    void versionOfTheBuild()
    {
        QCOMPARE(AboutWindow::versionText(QStringLiteral(CQCX_VERSION)),
                 QStringLiteral("版本 ") + QStringLiteral(CQCX_VERSION));
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("four parts: the third is left out") << "1.5.0.14"
                                                           << "版本 1.5.14";
        QTest::newRow("four parts, third not 0") << "2.1.7.3"
                                                 << "版本 2.1.3";
        QTest::newRow("three parts") << "1.0.0"
                                     << "版本 1.0.0";
        QTest::newRow("three parts, all set") << "3.12.9"
                                              << "版本 3.12.9";
        QTest::newRow("two parts") << "3.1"
                                   << "版本 3.1.0";
        QTest::newRow("one part") << "4"
                                  << "版本 4.0.0";
        QTest::newRow("leading zeros are plain numbers") << "01.002.0.010"
                                                         << "版本 1.2.10";
        QTest::newRow("five parts") << "1.2.3.4.5"
                                    << "版本 1.2.4";
        QTest::newRow("no version") << ""
                                    << "版本 0.0.0";
    }
    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        QCOMPARE(AboutWindow::versionText(version), shown);
    }

    // The designed rectangles in twips become pixels at 15 twips a pixel.
    void designedGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("points");
        // Rows with an empty face check only the rectangle. For example, picIcon's 48 pixels stand
        // for 720 twips.
        QTest::newRow("picIcon") << "picIcon" << QRect(8, 8, 48, 48) << "" << 0.0;
        QTest::newRow("lblDescription") << "lblDescription" << QRect(70, 75, 291, 78) << "楷体" << 12.0;
        QTest::newRow("lblDisclaimer") << "lblDisclaimer" << QRect(17, 185, 242, 44) << "" << 0.0;
        QTest::newRow("cmdOK") << "cmdOK" << QRect(275, 175, 100, 23) << "" << 0.0;
        QTest::newRow("cmdSysInfo") << "cmdSysInfo" << QRect(276, 205, 99, 23) << "" << 0.0;
    }
    void designedGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        QFETCH(QString, face);
        QFETCH(double, points);
        AboutWindow* w = showAbout();
        // The window's fixed size is checked in every row, not only the child's rectangle.
        QCOMPARE(w->size(), QSize(382, 237));
        // Looks the child up by objectName, so each row's name must match a widget's object name
        // exactly.
        auto* c = w->findChild<QWidget*>(name);
        QVERIFY(c);
        QCOMPARE(c->geometry(), pixels);
        if (!face.isEmpty()) {
            QCOMPARE(c->font().family(), face);
            QCOMPARE(c->font().pointSizeF(), points);
        }
    }

    void systemInformation_data()
    {
        QTest::addColumn<Programs>("onPath");
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<bool>("unavailable");
        QTest::newRow("none found") << Programs{} << true << QStringList{} << true;
        QTest::newRow("one found") << Programs{{"hardinfo", "/usr/bin/hardinfo"}} << true
                                   << QStringList{"/usr/bin/hardinfo"} << false;
        // With several known programs on the path, the one earlier in the window's own search
        // order is started, here gnome-system-monitor over lxtask, and only that one start is
        // recorded.
        QTest::newRow("the first of the list wins")
            << Programs{{"lxtask", "/usr/bin/lxtask"},
                        {"gnome-system-monitor", "/opt/gsm/bin/gnome-system-monitor"}}
            << true << QStringList{"/opt/gsm/bin/gnome-system-monitor"} << false;
        QTest::newRow("last of the list")
            << Programs{{"lxtask", "/usr/bin/lxtask"}} << true << QStringList{"/usr/bin/lxtask"} << false;
        // A failed start is still recorded as started, and then the unavailable message follows.
        QTest::newRow("start fails") << Programs{{"kinfocenter", "/usr/bin/kinfocenter"}} << false
                                     << QStringList{"/usr/bin/kinfocenter"} << true;
        // A program outside the window's list is ignored even when it is on the path.
        QTest::newRow("other programs do not count")
            << Programs{{"msinfo32", "/usr/bin/msinfo32"}} << true << QStringList{} << true;
    }
    void systemInformation()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows finds the program through the registry (tst_windows)");
#endif
        QFETCH(Programs, onPath);
        QFETCH(bool, startWorks);
        QFETCH(QStringList, started);
        QFETCH(bool, unavailable);
        // The fake path and start result are set before the window is shown and the button
        // clicked.
        env->desktop.programsOnPath = onPath;
        env->desktop.startProgramResult = startWorks;
        AboutWindow* w = showAbout();
        QTest::mouseClick(w->systemInfoButton, Qt::LeftButton);
        QCOMPARE(env->desktop.startedPrograms, started);
        if (unavailable) {
            QCOMPARE(env->desktop.messages.size(), 1);
            const FakeDesktop::Message& m = env->desktop.messages.first();
            QCOMPARE(m.text, QStringLiteral("此时系统信息不可用"));
            // The message's title may be empty or the application title; the icon must be none.
            QVERIFY(m.title.isEmpty() || m.title == appTitle());
            QCOMPARE(m.icon, Desktop::Icon::None);
        } else {
            QVERIFY(env->desktop.messages.isEmpty());
        }
        // Whether or not a program started, the window stays open after the button.
        QVERIFY(w->isVisible());
    }

    // Enter and Esc act as cmdOK: the window is unloaded, nothing else happens.
    void closing_data()
    {
        // The key column encodes the action: a positive value is a Qt key code sent to the window,
        // 0 clicks cmdOK, and -1 calls close() as the close box does.
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("a click on cmdOK") << 0;
        QTest::newRow("the close box") << -1;
    }
    void closing()
    {
        QFETCH(int, key);
        // The QPointer becomes null once the window is deleted, which is how the test sees it
        // unloaded.
        QPointer<AboutWindow> w = showAbout();
        if (key > 0)
            QTest::keyClick(w.data(), Qt::Key(key));
        else if (key == 0)
            QTest::mouseClick(w->okButton, Qt::LeftButton);
        else
            QVERIFY(w->close());
        // The window's deletion waits in a posted DeferredDelete event; sending those events now
        // deletes it before the null check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        // The shell must have forgotten the window too, not only Qt.
        QVERIFY(!env->shell->findWindow(WindowKey::About));
        QVERIFY(env->desktop.messages.isEmpty());
        QVERIFY(env->desktop.startedPrograms.isEmpty());
    }

    // Enter goes to the default button cmdOK even when the keyboard focus is elsewhere in the window.
    void enterWithoutFocusOnAButton()
    {
        QPointer<AboutWindow> w = showAbout();
        // A label takes no focus by default; StrongFocus lets it hold the focus so Return reaches
        // a widget that is not a button.
        w->descriptionLabel->setFocusPolicy(Qt::StrongFocus);
        w->descriptionLabel->setFocus();
        QTest::keyClick(w->descriptionLabel, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
    }
};

// QTEST_MAIN supplies main, which creates the QApplication and runs the private slots in order;
// the moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
