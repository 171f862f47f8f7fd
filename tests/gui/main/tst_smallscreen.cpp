/*
 * Runs the main window on one offscreen screen of 640 × 400 pixels and checks that it fits. main
 * writes a screen description to a temporary folder and sets QT_QPA_PLATFORM before the
 * QApplication is built, since the platform is chosen when it is constructed; initTestCase then
 * confirms the screen came out as described. windowStaysOnTheScreen shows the main window,
 * requires its frame to fill the available area exactly, and checks that each scaled control sits
 * where the layout's scaling of its ratio to the client size in twips puts it.
 */
#include "gui/design.h"
#include "gui/main/mainlayout.h"
#include "gui/main/mainwindow.h"
#include "gui/settings/appearance.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The main window on a screen smaller than its designed size, as a scale factor of 2 makes a
// 1280 × 800 screen: 640 × 400 pixels of room.
class TestSmallScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Appearance::registerFontSubstitutes();
        // If the offscreen configuration was not read, every later check would measure against a
        // different screen, so this fails first.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 640, 400));
    }

    void windowStaysOnTheScreen()
    {
        auto env = std::make_unique<TestEnv>();
        MainWindow* w = env->shell->showMain();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect available = w->screen()->availableGeometry();
        QVERIFY2(available.contains(w->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(w->frameGeometry().x())
                                                                        .arg(w->frameGeometry().y())
                                                                        .arg(w->frameGeometry().width())
                                                                        .arg(w->frameGeometry().height())));
        QCOMPARE(w->frameGeometry().size(), available.size());

        // The layout follows the smaller client area by the resize rules.
        QTRY_VERIFY(w->client()->width() < 877);
        const QSizeF clientTwips = Design::twips(w->client()->size());
        const auto& ratios = w->layoutRatios();
        const auto& designs = MainLayout::designs();
        for (int i = 0; i < MainLayout::scaledCount; ++i) {
            const auto* control = w->client()->findChild<QWidget*>(
                QString::fromUtf8(designs[std::size_t(i)].name), Qt::FindDirectChildrenOnly);
            QVERIFY(control);
            QCOMPARE(control->geometry(),
                     Design::pixels(MainLayout::scale(ratios[std::size_t(i)], clientTwips).twips));
        }
        finishWindowTest(env);
    }
};

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    // Qt splits the platform's arguments at colons, so the file is named without a drive letter.
    const QString before = QDir::currentPath();
    // The platform argument names the file relatively, so the current folder must be the temporary
    // one while QApplication reads it.
    QDir::setCurrent(dir.path());
    QFile file(QStringLiteral("screen.json"));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 640, "height": 400,
                                "logicalDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
    QApplication app(argc, argv);
    // The folder is switched back once the configuration has been read; dir itself is removed only
    // when main returns.
    QDir::setCurrent(before);
    TestSmallScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
