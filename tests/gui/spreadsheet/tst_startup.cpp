/*
 * Checks that startUp keeps the splash on screen while the spreadsheet detection runs and shows
 * the main window only afterwards. A snapshot is taken through look from two places: ProbedApp's
 * setVisible when an application answers, or the desktop's message hook when none does. Each row
 * expects exactly one snapshot. cleanup waits until no top-level widget is left.
 */
#include "gui/main/mainwindow.h"
#include "gui/spreadsheet/binding.h"
#include "testenv.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

QWidget* splash()
{
    // The splash is found by object name among the top-level widgets; once it is gone this returns
    // nullptr.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"正在启动")
            return w;
    return nullptr;
}

struct Seen
{
    bool splashVisible = false;
    QString caption;
    QString label;
    bool mainShown = false;
    int colours = 0;
};

Seen look(TestEnv& env)
{
    Seen s;
    QWidget* w = splash();
    s.splashVisible = w && w->isVisible();
    if (w) {
        s.caption = w->windowTitle();
        if (auto* label = w->findChild<QLabel*>(QStringLiteral("Label1")))
            s.label = label->text();
        // The background is a picture, not a plain fill.
        const QImage image = w->grab().toImage();
        // Sampling every 7th pixel in both directions; more than 8 distinct colours is taken as a
        // picture.
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                seen.insert(image.pixel(x, y));
        s.colours = int(seen.size());
    }
    s.mainShown = env.shell->mainWindow() && env.shell->mainWindow()->isVisible();
    return s;
}

// The application that answers at start-up; it reports what the screen looked like when probed.
class ProbedApp final : public xl::Application
{
public:
    explicit ProbedApp(std::function<void()> probed) : m_probed(std::move(probed)) {}
    // The snapshot is taken when the detection calls setVisible during its probe.
    void setVisible(bool) override { m_probed(); }
    bool Visible() const override { return false; }
    QString Version() const override { return QStringLiteral("16.0"); }
    xl::Workbooks& workbooks() override { throw xl::AutomationError(1004, QStringLiteral("unused")); }
    void Quit() override {}

private:
    std::function<void()> m_probed;
};

} // namespace

class TestStartup final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splashWhileDetecting_data();
    void splashWhileDetecting();
    void cleanup();
};

void TestStartup::splashWhileDetecting_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("spreadsheet answers") << true;
    QTest::newRow("nothing answers") << false;
}

void TestStartup::splashWhileDetecting()
{
    QFETCH(bool, installed);
    TestEnv env;
    SpreadsheetBinding& binding = env.shell->spreadsheet();
    // The default registration is removed too, so in the "nothing answers" row no name is
    // registered.
    binding.clearProgIds();
    QList<Seen> during;
    if (installed)
        binding.registerProgId(QStringLiteral("Excel.Application"),
                               [&] { return std::make_unique<ProbedApp>([&] { during << look(env); }); });
    // With no application, the start-up message is the only moment a snapshot is taken.
    env.desktop.onMessage = [&](const FakeDesktop::Message&) { during << look(env); };

    env.shell->startUp();

    QCOMPARE(during.size(), 1);
    const Seen& s = during.first();
    QVERIFY(s.splashVisible);
    QCOMPARE(s.caption, QStringLiteral("正在启动……"));
    QCOMPARE(s.label, QStringLiteral("正在启动中，请稍等……"));
    QVERIFY2(s.colours > 8, "the splash shows no picture");
    QVERIFY(!s.mainShown);

    QCOMPARE(env.desktop.messageTexts(),
             installed
                 ? QStringList()
                 : QStringList{QStringLiteral("本机未安装Excel或WPS，无法运行此程序，请先安装相应的程序！")});
    QCOMPARE(binding.SpreadsheetProgId(), installed ? QStringLiteral("Excel.Application") : QString());
    // The splash is gone once startUp returns, and the main window is shown.
    QCOMPARE(splash(), nullptr);
    QVERIFY(env.shell->mainWindow());
    QVERIFY(env.shell->mainWindow()->isVisible());
    QVERIFY(env.desktop.verifyDone());
}

void TestStartup::cleanup()
{
    // No window of a test outlives it.
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
