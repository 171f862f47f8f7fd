/*
 * Qt Test cases for the help window and for rules checked on the about, help and contact windows
 * alike. windows_data holds one row per window: its Which value, object name, button name, title
 * and fixed size. Three tests reuse those rows by calling windows_data from their own _data
 * functions. show opens a window by Which, windowKeyOf turns the object name into the shell's key
 * for findWindow, and openNamed counts visible top-level widgets of a name. That count is how the
 * tests prove a second bringUp does not make a second window. The rest check the help window's
 * eighteen labels and its close button against their designed texts, rectangles and fonts.
 */
#include "gui/info/aboutwindow.h"
#include "gui/info/contactwindow.h"
#include "gui/info/helpwindow.h"
#include "gui/main/mainwindow.h"
#include "gui/settings/appearance.h"
#include "testenv.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// The help window, and what the three informational windows share: each exists once, opens
// without modality, is unloaded by its button and changes nothing else.
class TestHelp : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    // Stored as an int in the data column and compared as one in show.
    enum Which
    {
        About,
        Help,
        Contact
    };
    // There is no default case: a value outside the enum opens nothing.
    void show(int which)
    {
        switch (which) {
        case About:
            env->shell->bringUp(WindowKey::About);
            break;
        case Help:
            env->shell->bringUp(WindowKey::Help);
            break;
        case Contact:
            env->shell->bringUp(WindowKey::Contact);
            break;
        }
    }
    HelpWindow* showHelp()
    {
        env->shell->bringUp(WindowKey::Help);
        return qobject_cast<HelpWindow*>(env->shell->findWindow(WindowKey::Help));
    }
    // Counts only visible top-level widgets, so a deleted or hidden window counts 0 and a
    // duplicate would count 2.
    static int openNamed(const QString& name)
    {
        const QWidgetList all = QApplication::topLevelWidgets();
        return int(std::count_if(all.cbegin(), all.cend(), [&](const QWidget* w) {
            return w->objectName() == name && w->isVisible();
        }));
    }

private Q_SLOTS:
    void initTestCase() { Appearance::registerFontSubstitutes(); }
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { finishWindowTest(env); }

    // The name column is each window's object name; windowKeyOf maps it to the key findWindow
    // needs.
    void windows_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::newRow("about") << int(About) << "about"
                               << "cmdOK"
                               << "关于 Tolvane抽签程序" << QSize(382, 237);
        QTest::newRow("help") << int(Help) << "使用教程"
                              << "okclick"
                              << "使用说明" << QSize(907, 506);
        QTest::newRow("contact") << int(Contact) << "lxzz"
                                 << "goback"
                                 << "联系作者" << QSize(720, 404);
    }

    void openOnceWithoutModality_data() { windows_data(); }
    void openOnceWithoutModality()
    {
        QFETCH(int, which);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        show(which);
        QWidget* first = env->shell->findWindow(windowKeyOf(name));
        QVERIFY(first);
        // Showing again must return the same window, not build another.
        show(which);
        QCOMPARE(env->shell->findWindow(windowKeyOf(name)), first);
        QCOMPARE(openNamed(name), 1);
        QVERIFY(!first->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(first->windowTitle(), title);
        QCOMPARE(first->size(), size);
        // Minimum and maximum both equal the designed size, so the window cannot be resized.
        QCOMPARE(first->minimumSize(), size);
        QCOMPARE(first->maximumSize(), size);
        // The frame, not only the client area, is centred on the primary screen.
        QCOMPARE(first->frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    }

    // The button unloads the window: the next showing is a new window in its designed state.
    void buttonUnloads_data() { windows_data(); }
    void buttonUnloads()
    {
        QFETCH(int, which);
        QFETCH(QString, name);
        QFETCH(QString, button);
        show(which);
        QPointer<QWidget> first = env->shell->findWindow(windowKeyOf(name));
        // Takes the first label found, saves its designed text and name, then changes the text; a
        // reopened window showing the designed text proves it is new, not the old one shown again.
        auto* label = first->findChild<QLabel*>();
        const QString designed = label->text();
        const QString labelName = label->objectName();
        label->setText(QStringLiteral("changed"));
        QTest::mouseClick(first->findChild<QPushButton*>(button), Qt::LeftButton);
        // Flushes the posted deferred deletion so the QPointer can be checked for null at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QCOMPARE(openNamed(name), 0);

        show(which);
        QWidget* again = env->shell->findWindow(windowKeyOf(name));
        QVERIFY(again);
        QCOMPARE(again->findChild<QLabel*>(labelName)->text(), designed);
    }

    void leaveTheRestAlone_data() { windows_data(); }
    void leaveTheRestAlone()
    {
        QFETCH(int, which);
        QFETCH(QString, name);
        QFETCH(QString, button);
        // A setting is saved first so the file is not empty, then its bytes are kept to compare
        // after the window is closed.
        env->settings->save(QStringLiteral("softtitle"), QStringLiteral("年终抽奖"));
        QFile ini(env->settings->fileName());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray before = ini.readAll();
        ini.close();
        MainWindow* main = env->shell->showMain();

        show(which);
        QVERIFY(main->isVisible());
        QTest::mouseClick(env->shell->findWindow(windowKeyOf(name))->findChild<QPushButton*>(button),
                          Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The main window must be the same object, still shown, after the info window is closed.
        QCOMPARE(env->shell->mainWindow(), main);
        QVERIFY(main->isVisible());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The settings file must be byte-for-byte unchanged.
        QCOMPARE(ini.readAll(), before);
        QVERIFY(env->desktop.messages.isEmpty());
    }

    void twoWindowsAtOnce()
    {
        env->shell->bringUp(WindowKey::Help);
        env->shell->bringUp(WindowKey::Contact);
        env->shell->bringUp(WindowKey::About);
        // Help is brought up a second time while all three are open, and each window is still
        // counted once.
        env->shell->bringUp(WindowKey::Help);
        QCOMPARE(openNamed(QStringLiteral("使用教程")), 1);
        QCOMPARE(openNamed(QStringLiteral("lxzz")), 1);
        QCOMPARE(openNamed(QStringLiteral("about")), 1);
    }

    void helpTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<double>("points");
        // The helper uses one name as both the row name and the label's object name; points
        // default to 14.25.
        const auto row = [](const char* name, const char* text, QRect r, double points = 14.25) {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(text) << r << points;
        };
        // Only the heading is larger, at 26.25 points.
        row("Label1", "Tolvane随机抽签程序使用说明", {72, 16, 761, 65}, 26.25);
        row("Label2",
            "    本程序是一款通用抽签程序，只要按照基础数据模板填写相应的信息，就能导入程序进行抽签。",
            {24, 72, 969, 25});
        row("Label7", "【导入数据】", {16, 104, 137, 33});
        row("Label3", "菜单按钮，可以在运行后，重新选择要导入的数据文件进行抽签。", {136, 104, 785, 33});
        row("Label8", "【选择组别】", {16, 136, 137, 33});
        row("Label4", "导入基础数据后自动根据数据里输入的组别自动生成，供根据不同需要进行选择抽签。",
            {136, 136, 905, 33});
        row("Label9", "【重复模式】", {16, 168, 137, 33});
        row("Label5",
            "指是否进行重复抽选。“不重复”是指抽中的数据不再放入下一轮的抽选中，“重复”是指可循环抽签，即使抽中"
            "了，"
            "也放入下一轮的抽选名单中，有多次被抽中的可能",
            {136, 168, 769, 57});
        row("Label10", "【抽签模式】", {16, 216, 137, 33});
        row("Label6",
            "自动：指的是手动点击“开始”按钮后，在设置的时间内随机自动停止（时间以秒为单位），如：在设置时间文"
            "本框内输"
            "入5，那自动停止的随机时间为1-"
            "5秒；手动：指的是手动点击“开始”按钮后，需进行手动点击停止，否则会一直处于"
            "抽选状态",
            {136, 216, 753, 113});
        row("Label11", "【开始】", {32, 288, 89, 33});
        row("Label15",
            "此按钮是根据选择好相应的设置后开始抽签，点击“开始”后，显示为“停止”，再次点击，完成一轮抽签。",
            {136, 283, 745, 57});
        row("Label14", "【清空】", {32, 336, 97, 33});
        row("Label16", "每次抽中的名单会存放在抽中名单列表中，此按钮用于清空显示在列表中的名单。",
            {136, 333, 745, 33});
        row("Label13", "【关闭】", {32, 368, 105, 33});
        row("Label17", "此按钮是在抽签完后，退出程序的按钮。", {136, 365, 785, 33});
        row("Label12", "【重置】", {32, 400, 97, 33});
        row("Label18",
            "此按钮用于重新加载已经选择过的基础数据名单，重新抽签，免去重新去选择基础数据文件这个步骤。",
            {136, 397, 745, 49});
    }
    void helpTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, pixels);
        QFETCH(double, points);
        HelpWindow* w = showHelp();
        auto* label = w->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->geometry(), pixels);
        QCOMPARE(label->font().family(), QStringLiteral("楷体"));
        QCOMPARE(label->font().pointSizeF(), points);
        // Every label wraps its words.
        QVERIFY(label->wordWrap());
        QVERIFY(!label->autoFillBackground()); // the picture shows through
        // Only Label1 is centred horizontally; every other label must not be.
        QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), name == QStringLiteral("Label1"));
    }

    void helpButton()
    {
        HelpWindow* w = showHelp();
        QCOMPARE(w->closeButton->text(), QStringLiteral("关 闭"));
        // The close button has its own face and size, unlike the labels.
        QCOMPARE(w->closeButton->geometry(), QRect(376, 456, 121, 33));
        QCOMPARE(w->closeButton->font().family(), QStringLiteral("宋体"));
        QCOMPARE(w->closeButton->font().pointSizeF(), 15.75);
    }
};

// Generates main for TestHelp; the moc include serves the Q_OBJECT class declared here.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
