/*
 * Drives the real main window through a test environment. Main shows the window via the shell,
 * records how much larger the window is than its client area, and finds controls by object name
 * among the client's direct children. The tests cover several things: each designed control's
 * kind, text, twips geometry, visibility and font after the load; the member, timer and menu
 * wiring; how stored texts, fonts and background pictures are read; scaling on resize against the
 * ratios captured at load; the exit countdown and when the program quits; plain-text labels,
 * dialog placement and accessible names. Each test builds its own Main.
 */
#include "gui/apptitle.h"
#include "gui/info/contactinfo.h"
#include "gui/main/mainart.h"
#include "gui/main/mainlayout.h"
#include "gui/main/mainwindow.h"
#include "gui/settings/appearance.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>

namespace {

// Holds one fresh TestEnv and the window it shows. show() must run before control() or
// setClient(), since both dereference w.
struct Main
{
    MainWindow* show()
    {
        w = env.shell->showMain();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("main window not exposed");
        // The gap between window size and client size is measured once, after exposure. setClient
        // adds it back so that the resize is expressed in client pixels.
        frameExtra = w->size() - w->client()->size();
        return w;
    }
    QWidget* control(const char* name) const
    {
        // Only direct children of the client are searched, so each named control must be parented
        // straight to it. An unknown name gives null.
        return w->client()->findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    }
    // Resizes the window so that its client area gets the given size in pixels.
    void setClient(QSize px)
    {
        w->resize(px + frameExtra);
        // The client size is polled for at most 2000 ms until it matches, because a shown window's
        // resize may settle after the call returns.
        QTRY_COMPARE_WITH_TIMEOUT(w->client()->size(), px, 2000);
    }

    TestEnv env;
    MainWindow* w = nullptr;
    QSize frameExtra; // menu bar
};

// Client size in pixels right after show(). The controls test requires it before comparing
// designed twips with geometries.
const QSize designedPx(877, 528);

// Reinterprets an unsigned 32-bit colour code as the signed int the colour API returns. Codes with
// the top bit set therefore compare as negative numbers.
std::int32_t sys(std::uint32_t v)
{
    return static_cast<std::int32_t>(v);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test function, so the font families compared by name below already
    // resolve the same way as in the program.
    void initTestCase() { Appearance::registerFontSubstitutes(); }
    // Runs after every test function and every data row, calling verifyNoWindowOpen.
    void cleanup() { verifyNoWindowOpen(); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("twips");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("points");
        const auto row = [](const char* name, const char* kind, const char* text, QRectF r, bool visible,
                            const char* face, double points) {
            // The row tag is the control's name, so a failure names the control. The kind is read
            // as Latin-1 because class names are plain ASCII.
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromLatin1(kind)
                                << QString::fromUtf8(text) << r << visible << QString::fromUtf8(face)
                                << points;
        };
        // Rows follow the design table order, the order that stackingFollowsTheTable and
        // publicMembersAreTheControls also rely on. Hidden rows still get their designed geometry
        // and font.
        row("说明", "QPushButton", "说明", {11745, 1430, 975, 495}, false, "楷体", 18);
        row("miao", "QLineEdit", "3", {10560, 1440, 615, 495}, false, "宋体", 18);
        row("重置", "QPushButton", "重 置", {10440, 6750, 2235, 800}, true, "宋体", 24);
        row("zf", "QComboBox", "不重复", {6480, 1440, 1455, 480}, true, "楷体", 18);
        row("cqms", "QComboBox", "手动", {9360, 1440, 1095, 480}, true, "楷体", 18);
        row("关闭", "QPushButton", "关 闭", {7200, 6750, 2235, 800}, true, "宋体", 24);
        row("清空", "QPushButton", "清 空", {3840, 6750, 2235, 800}, true, "宋体", 24);
        row("开始", "QPushButton", "开 始", {600, 6750, 2235, 800}, true, "宋体", 24);
        row("zb", "QComboBox", "全部", {2040, 1440, 3015, 480}, true, "楷体", 18);
        // Point sizes such as 21.75 and 99.75 must come back exactly, so fonts keep fractional
        // sizes.
        row("xsjg", "QPlainTextEdit", "", {2760, 4920, 9975, 1455}, true, "楷体", 21.75);
        row("kqtq", "QLabel", "*", {120, 7680, 255, 255}, false, "宋体", 9);
        row("ksts", "QLabel", "请点击开始按钮开始抽签……", {600, 2880, 11895, 1095}, true, "宋体", 43);
        row("xm", "QLabel", "", {480, 2790, 12135, 1485}, true, "楷体", 60);
        row("bj", "QLabel", "", {360, 2280, 12375, 2175}, true, "宋体", 99.75);
        row("秒", "QLabel", "秒", {11200, 1460, 615, 495}, false, "楷体", 21.75);
        row("Label5", "QLabel", "重复：", {5520, 1440, 1215, 375}, true, "楷体", 18);
        row("Label4", "QLabel", "模式：", {8400, 1440, 1095, 375}, true, "楷体", 18);
        row("Label3", "QLabel", "抽中名单", {360, 5400, 2415, 615}, true, "宋体", 26.25);
        row("Label2", "QLabel", "选择组别：", {360, 1440, 3015, 375}, true, "楷体", 18);
        row("titlename", "QLabel", "通用随机抽签程序", {360, 240, 12255, 855}, true, "楷体", 38);
        // Image1 has an empty face, so its font is not checked.
        row("Image1", "QLabel", "", {0, 0, 12735, 7920}, true, "", 0);
    }
    // Each control as designed, after the load has applied the stored (here: default) fonts.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QRectF, twips);
        QFETCH(bool, visible);
        QFETCH(QString, face);
        QFETCH(double, points);
        Main m;
        // A picture that cannot be loaded keeps Image1 where it was designed.
        m.env.settings->save(QStringLiteral("softpic"), m.env.path(QStringLiteral("missing.jpg")));
        m.show();
        QWidget* c = m.control(name.toUtf8().constData());
        QVERIFY(c);
        // The display box is a label that draws a long name smaller: still a label of that kind.
        QVERIFY2(c->inherits(kind.toLatin1().constData()), c->metaObject()->className());
        QString shown;
        // Each kind exposes its text in its own way. For the group selector, groupText() is used,
        // which reads 全部 even while the selector holds no items.
        if (auto* l = qobject_cast<QLabel*>(c))
            shown = l->text();
        else if (auto* b = qobject_cast<QPushButton*>(c))
            shown = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(c))
            shown = e->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
            shown = p->toPlainText();
        else if (qobject_cast<QComboBox*>(c))
            shown = c == m.w->groupSelector ? m.w->groupText() : qobject_cast<QComboBox*>(c)->currentText();
        QCOMPARE(shown, text);
        // The geometry comparison below is only meaningful while the client has exactly its
        // designed pixel size.
        QCOMPARE(m.w->client()->size(), designedPx);
        // Design::pixels turns designed twips into the pixel rectangle expected at the designed
        // client size.
        QCOMPARE(c->geometry(), Design::pixels(twips));
        // isHidden reads the control's own hidden flag, independent of whether its ancestors are
        // visible.
        QCOMPARE(!c->isHidden(), visible);
        // Only Image1 has no face, so it alone skips the family and point checks.
        if (!face.isEmpty()) {
            QCOMPARE(c->font().family(), face);
            QCOMPARE(c->font().pointSizeF(), points);
        }
    }

    void publicMembersAreTheControls()
    {
        Main m;
        MainWindow* w = m.show();
        // Each public member must be the very widget with that design name, listed in the same
        // order as the table.
        const QList<QPair<QWidget*, const char*>> members = {
            {w->secondsHelpButton, "说明"}, {w->secondsEdit, "miao"},     {w->resetButton, "重置"},
            {w->repeatSelector, "zf"},      {w->modeSelector, "cqms"},    {w->closeButton, "关闭"},
            {w->clearButton, "清空"},       {w->startButton, "开始"},     {w->groupSelector, "zb"},
            {w->resultList, "xsjg"},        {w->presetMarker, "kqtq"},    {w->startHint, "ksts"},
            {w->nameDisplay, "xm"},         {w->displayFrame, "bj"},      {w->secondsLabel, "秒"},
            {w->repeatLabel, "Label5"},     {w->modeLabel, "Label4"},     {w->resultListLabel, "Label3"},
            {w->groupLabel, "Label2"},      {w->titleLabel, "titlename"}, {w->backgroundImage, "Image1"}};
        for (const auto& [member, name] : members)
            QCOMPARE(member, m.control(name));
        QCOMPARE(w->objectName(), QStringLiteral("main"));
        // Both timers are looked up in the test desktop by name, so the window must create them
        // there. Timer1 is the auto-stop timer and Timer2 the exit timer. Each starts disabled
        // with a zero interval.
        QCOMPARE(m.env.desktop.ticker(QStringLiteral("Timer1")), w->autoStopTimer);
        QCOMPARE(m.env.desktop.ticker(QStringLiteral("Timer2")), w->exitTimer);
        QVERIFY(!w->autoStopTimer->isEnabled() && w->autoStopTimer->interval() == 0);
        QVERIFY(!w->exitTimer->isEnabled() && w->exitTimer->interval() == 0);
    }

    void selectorsAndMenu()
    {
        Main m;
        MainWindow* w = m.show();
        // The repeat selector holds exactly two items, and its second text contains two spaces.
        QCOMPARE(w->repeatSelector->count(), 2);
        QCOMPARE(w->repeatSelector->itemText(1), QStringLiteral("重  复"));
        QCOMPARE(w->modeSelector->itemText(0), QStringLiteral("自动"));
        QCOMPARE(w->modeSelector->itemText(1), QStringLiteral("手动"));
        // No groups exist until data is imported.
        QCOMPARE(w->groupSelector->count(), 0);
        // The six commands without sub-items, in their order; the menu of the results journal
        // comes after them, as the last item.
        QStringList commands;
        // The first six top-level actions must be plain commands without submenus. The seventh and
        // last carries the record menu.
        const QList<QAction*> bar = w->menuBar()->actions();
        for (QAction* a : bar.mid(0, 6)) {
            QVERIFY(!a->menu());
            commands << a->text();
        }
        QCOMPARE(commands, (QStringList{"导入数据", "导出模板", "使用说明", "联系作者", "程序设置", "关于"}));
        QCOMPARE(bar.size(), 7);
        QCOMPARE(bar.last()->menu(), w->recordMenu);
        QCOMPARE(bar.last()->text(), QStringLiteral("抽签记录"));
        QStringList record;
        for (QAction* a : w->recordMenu->actions())
            record << a->text();
        QCOMPARE(record, (QStringList{"导出结果…", "撤销上一个结果", "全屏显示"}));
        // The import and about commands are also reachable as members, at bar positions 0 and 5.
        QCOMPARE(w->importAction, w->menuBar()->actions().at(0));
        QCOMPARE(w->aboutAction, w->menuBar()->actions().at(5));
    }

    // The commands that open a window open it without modality, once.
    void menuOpensWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        // The second column is the name passed to windowKeyOf to look the opened window up in the
        // shell.
        QTest::newRow("使用说明") << "使用说明"
                                  << "使用教程";
        QTest::newRow("联系作者") << "联系作者"
                                  << "lxzz";
        QTest::newRow("程序设置") << "程序设置"
                                  << "设置";
        QTest::newRow("关于") << "关于"
                              << "about";
    }
    void menuOpensWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        Main m;
        MainWindow* w = m.show();
        // Actions are found by object name, which here equals the command text shown in the bar.
        auto* action = w->findChild<QAction*>(command);
        QVERIFY(action);
        action->trigger();
        QWidget* opened = m.env.shell->findWindow(windowKeyOf(window));
        QVERIFY(opened && opened->isVisible());
        QVERIFY(!opened->isModal());
        // A second trigger must bring up the same window rather than a new one, and the main
        // window must stay the shell's main window.
        action->trigger();
        QCOMPARE(m.env.shell->findWindow(windowKeyOf(window)), opened);
        QCOMPARE(m.env.shell->mainWindow(), w);
    }

    // The first control of the table lies on top where controls overlap.
    void stackingFollowsTheTable()
    {
        Main m;
        MainWindow* w = m.show();
        // children() lists siblings from back to front, so a larger index means nearer the top.
        const QObjectList order = w->client()->children(); // back to front
        const auto& table = MainLayout::designs();
        // For each neighbouring pair of table rows, the earlier control must sit after the later
        // one in the list. With 21 rows that makes 20 pairs, Image1 lowest.
        for (std::size_t i = 0; i + 1 < table.size(); ++i) {
            const auto front = order.indexOf(m.control(table[i].name));
            const auto behind = order.indexOf(m.control(table[i + 1].name));
            QVERIFY2(front > behind, table[i].name);
        }
    }

    void designedColours()
    {
        Main m;
        MainWindow* w = m.show();
        // The stored colour value of the preset marker and its palette text colour must agree.
        QCOMPARE(Appearance::colourValue(w->presetMarker), 0x00FF80FF);
        QCOMPARE(w->presetMarker->palette().color(QPalette::WindowText), QColor(0xFF, 0x80, 0xFF));
        // A code with the top bit set is resolved through resolveColour. The name and hint boxes
        // fill their background with the result.
        const QColor face20 = Appearance::resolveColour(sys(0x80000014u));
        QVERIFY(w->nameDisplay->autoFillBackground() && w->startHint->autoFillBackground());
        QCOMPARE(w->nameDisplay->palette().color(QPalette::Window), face20);
        QCOMPARE(w->startHint->palette().color(QPalette::Window), face20);
        QCOMPARE(w->displayFrame->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(w->displayFrame->frameShape(), QFrame::Box);
        QVERIFY(!w->titleLabel->autoFillBackground() && !w->resultListLabel->autoFillBackground());
        // The result list shows its vertical scroll bar even when the text fits.
        QCOMPARE(w->resultList->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!w->windowIcon().isNull());
        // These art sizes are what backgroundAtNaturalSize and backgroundPicture rely on: 880 x
        // 533 for the background and 726 x 506 for the picture.
        QCOMPARE(MainArt::background().size(), QSize(880, 533));
        QCOMPARE(MainArt::picture().size(), QSize(726, 506));
    }

    void loadWithAnEmptyStore()
    {
        Main m;
        // The draw state is dirtied before show, so the checks at the end prove the load resets
        // the group counts and preset mode and sets the auto-stop seconds to 3.
        m.env.shell->drawState().GroupDrawCount = {4, 2};
        m.env.shell->drawState().PresetMode = QStringLiteral("顺序抽选");
        MainWindow* w = m.show();
        // With nothing stored, the caption is the contact default.
        QCOMPARE(w->windowTitle(), ContactInfo::defaultCaption());
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Tolvane抽签程序 （By ")));
        QCOMPARE(w->titleLabel->text(), QStringLiteral("通用随机抽签程序"));
        const QFont t = w->titleLabel->font();
        QCOMPARE(t.family(), QStringLiteral("楷体"));
        QCOMPARE(t.pointSizeF(), 38.0);
        QVERIFY(!t.bold() && !t.italic());
        // The title colour value is 0. The name display, hint and list get system codes passed
        // through sys, and the name display's text matches the application's button text colour.
        QCOMPARE(Appearance::colourValue(w->titleLabel), 0);
        QCOMPARE(w->nameDisplay->font().family(), QStringLiteral("楷体"));
        QCOMPARE(w->nameDisplay->font().pointSizeF(), 60.0);
        QCOMPARE(Appearance::colourValue(w->nameDisplay), sys(0x80000012u));
        QCOMPARE(w->nameDisplay->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::ButtonText));
        QCOMPARE(w->resultList->font().pointSizeF(), 21.75);
        QCOMPARE(Appearance::colourValue(w->resultList), sys(0x80000008u));
        QCOMPARE(Appearance::colourValue(w->startHint), sys(0x80000012u));
        QCOMPARE(w->startHint->font().pointSizeF(), 43.0);
        QCOMPARE(m.env.shell->drawState().GroupDrawCount, std::vector<std::int32_t>{});
        QCOMPARE(m.env.shell->drawState().PresetMode, QString());
        QCOMPARE(int(m.env.shell->drawState().AutoStopSeconds), 3);
    }

    void loadStoredTexts()
    {
        Main m;
        // Each stored key feeds one place: softtitle the title label, softname the window caption,
        // czms the preset mode in the draw state.
        m.env.settings->save(QStringLiteral("softtitle"), QStringLiteral("年会抽奖"));
        m.env.settings->save(QStringLiteral("softname"), QStringLiteral("我的抽签"));
        m.env.settings->save(QStringLiteral("czms"), QStringLiteral("顺序抽选"));
        MainWindow* w = m.show();
        QCOMPARE(w->titleLabel->text(), QStringLiteral("年会抽奖"));
        QCOMPARE(w->windowTitle(), QStringLiteral("我的抽签"));
        QCOMPARE(m.env.shell->drawState().PresetMode, QStringLiteral("顺序抽选"));
    }

    // A stored font that cannot be applied falls back to its own key's default; the others
    // still come from the store.
    void loadStoredFonts_data()
    {
        // A stored font is a comma-separated face, style, point size and colour value. An empty
        // cell means the key has no stored font, so its default applies.
        QTest::addColumn<QString>("titlefont");
        QTest::addColumn<QString>("showkfont");
        QTest::addColumn<QString>("czlbfont");
        QTest::addColumn<QString>("titleFace");
        QTest::addColumn<double>("titleSize");
        QTest::addColumn<bool>("titleBold");
        QTest::addColumn<bool>("titleItalic");
        QTest::addColumn<int>("titleColour");
        QTest::addColumn<QString>("showFace");
        QTest::addColumn<int>("showColour");
        QTest::addColumn<double>("listSize");
        // Default colour value of the name display and hint, used when showkfont is absent or
        // rejected.
        const int buttonText = sys(0x80000012u);
        // 粗斜体 gives bold and italic. The showkfont colour 16711680 reaches both the name display
        // and the start hint, while the list keeps 21.75.
        QTest::newRow("stored bold italic red, other display face")
            << "宋体,粗斜体,24,255"
            << "黑体,常规,48,16711680"
            << ""
            << "宋体" << 24.0 << true << true << 255 << "黑体" << 16711680 << 21.75;
        // With four good fields, a fifth is ignored and the font still applies: 30 points, bold,
        // colour 0.
        QTest::newRow("fifth field ignored")
            << "宋体,粗体,30,0,extra"
            << ""
            << ""
            << "宋体" << 30.0 << true << false << 0 << "楷体" << buttonText << 21.75;
        // A size that is not a number rejects the whole title font, which goes back to plain 楷体 at
        // 38. czlbfont still sets the list to 12 points.
        QTest::newRow("title size not a number")
            << "宋体,粗体,abc,255"
            << ""
            << "楷体,常规,12,0"
            << "楷体" << 38.0 << false << false << 0 << "楷体" << buttonText << 12.0;
        // Fewer than four fields is rejected as a whole, so every value is the default.
        QTest::newRow("title with two fields")
            << "宋体,粗体"
            << ""
            << ""
            << "楷体" << 38.0 << false << false << 0 << "楷体" << buttonText << 21.75;
        // A colour that is not an integer rejects showkfont, leaving both face and colour at their
        // defaults.
        QTest::newRow("display colour not an integer")
            << ""
            << "宋体,常规,50,red"
            << ""
            << "楷体" << 38.0 << false << false << 0 << "楷体" << buttonText << 21.75;
        // Zero points is refused, as usablePoints(0) is in the layout test, so the list keeps
        // 21.75.
        QTest::newRow("list size zero")
            << ""
            << ""
            << "宋体,常规,0,0"
            << "楷体" << 38.0 << false << false << 0 << "楷体" << buttonText << 21.75;
    }
    void loadStoredFonts()
    {
        QFETCH(QString, titlefont);
        QFETCH(QString, showkfont);
        QFETCH(QString, czlbfont);
        QFETCH(QString, titleFace);
        QFETCH(double, titleSize);
        QFETCH(bool, titleBold);
        QFETCH(bool, titleItalic);
        QFETCH(int, titleColour);
        QFETCH(QString, showFace);
        QFETCH(int, showColour);
        QFETCH(double, listSize);
        Main m;
        m.env.settings->save(QStringLiteral("titlefont"), titlefont);
        m.env.settings->save(QStringLiteral("showkfont"), showkfont);
        m.env.settings->save(QStringLiteral("czlbfont"), czlbfont);
        MainWindow* w = m.show();
        QCOMPARE(w->titleLabel->font().family(), titleFace);
        QCOMPARE(w->titleLabel->font().pointSizeF(), titleSize);
        QCOMPARE(w->titleLabel->font().bold(), titleBold);
        QCOMPARE(w->titleLabel->font().italic(), titleItalic);
        QCOMPARE(Appearance::colourValue(w->titleLabel), titleColour);
        QCOMPARE(w->nameDisplay->font().family(), showFace);
        QCOMPARE(Appearance::colourValue(w->nameDisplay), showColour);
        QCOMPARE(Appearance::colourValue(w->startHint), showColour);
        QCOMPARE(w->resultList->font().pointSizeF(), listSize);
        // The hint stays at 43 points whatever showkfont holds; only its colour follows that key.
        QCOMPARE(w->startHint->font().pointSizeF(), 43.0);
        // Index 19 is titlename, and its font ratio is the applied points over 7920. A rejected
        // title font therefore gives 38 / 7920.
        QCOMPARE(w->layoutRatios()[19].font, titleSize / 7920.0);
    }

    void layoutRatiosOfTheLoad()
    {
        Main m;
        m.env.settings->save(QStringLiteral("titlefont"), QStringLiteral("楷体,粗体,40,0"));
        MainWindow* w = m.show();
        // There are 20 ratios, one per scaled control: every table row except Image1.
        QCOMPARE(int(w->layoutRatios().size()), 20);
        QStringList names;
        for (QWidget* c : w->scaledControls())
            names << c->objectName();
        QCOMPARE(names, (QStringList{"说明", "miao",   "重置",   "zf",     "cqms",   "关闭",     "清空",
                                     "开始", "zb",     "xsjg",   "kqtq",   "ksts",   "xm",       "bj",
                                     "秒",   "Label5", "Label4", "Label3", "Label2", "titlename"}));
        const MainLayout::Ratios title = w->layoutRatios()[19];
        // Horizontal ratios divide by 13155 and vertical ones by 7920, so title left 360 becomes
        // 360 / 13155, about 0.027.
        QCOMPARE(title.left, 360.0 / 13155.0);
        QCOMPARE(title.top, 240.0 / 7920.0);
        QCOMPARE(title.width, 12255.0 / 13155.0);
        QCOMPARE(title.height, 855.0 / 7920.0);
        // The ratio comes from the stored 40 points, not the designed 38, so ratios are captured
        // after the load applies stored fonts.
        QCOMPARE(title.font, 40.0 / 7920.0);
        QCOMPARE(w->layoutRatios()[11].font, 43.0 / 7920.0); // ksts after the load set 43 points
        // Every width, height and font ratio must be above zero.
        for (const MainLayout::Ratios& r : w->layoutRatios())
            QVERIFY(r.width > 0 && r.height > 0 && r.font > 0);
    }

    // Horizontal quantities follow the client width, vertical ones and fonts its height.
    void resize_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("double width") << QSize(2 * 877, 528);
        QTest::newRow("double height") << QSize(877, 2 * 528);
        QTest::newRow("smaller") << QSize(600, 400);
        QTest::newRow("back to designed") << designedPx;
    }
    void resize()
    {
        QFETCH(QSize, client);
        Main m;
        MainWindow* w = m.show();
        // Going through 700 x 700 first makes every row, including back to designed, a real size
        // change.
        m.setClient(QSize(700, 700));
        m.setClient(client);
        // The client's pixel size converted to twips, which is the size the ratios are applied to.
        const QSizeF twips = Design::twips(client);
        const auto& table = MainLayout::designs();
        for (int i = 0; i < MainLayout::scaledCount; ++i) {
            QWidget* c = w->scaledControls()[static_cast<std::size_t>(i)];
            const Design::Control& d = table[static_cast<std::size_t>(i)];
            const QRect designed = Design::pixels(QRectF(d.left, d.top, d.width, d.height));
            // Factors against the designed 877 x 528 client. For 600 x 400 they are about 0.684
            // and 0.758.
            const double fx = client.width() / 877.0;
            const double fy = client.height() / 528.0;
            const QRect g = c->geometry();
            // Position must be within one factor, and size within one factor plus a pixel, of the
            // proportional value, allowing for rounding in the twips-to-pixel conversions.
            QVERIFY2(std::abs(g.x() - designed.x() * fx) <= fx &&
                         std::abs(g.width() - designed.width() * fx) <= fx + 1,
                     d.name);
            QVERIFY2(std::abs(g.y() - designed.y() * fy) <= fy &&
                         std::abs(g.height() - designed.height() * fy) <= fy + 1,
                     d.name);
            // Exact check: the geometry equals the stored ratios scaled to the client twips and
            // converted to pixels.
            QCOMPARE(g, Design::pixels(
                            MainLayout::scale(w->layoutRatios()[static_cast<std::size_t>(i)], twips).twips));
            // Points equal the font ratio times the client height in twips, so fonts ignore the
            // width.
            QCOMPARE(c->font().pointSizeF(),
                     w->layoutRatios()[static_cast<std::size_t>(i)].font * twips.height());
        }
        // For the title, doubling the height gives 38 * 1056 / 528 = 76 points.
        QCOMPARE(w->titleLabel->font().pointSizeF(), 38.0 * client.height() / 528.0);
        QCOMPARE(w->titleLabel->font().family(), QStringLiteral("楷体")); // only the size follows
    }

    // A zero client area gives zero rectangles; the font sizes are refused and stay.
    // Without a picture the built-in background shows at its natural size from the top left,
    // wherever no control covers it; past its 880 x 533 pixels the window's own colour shows.
    void backgroundAtNaturalSize_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("designed") << designedPx;
        QTest::newRow("larger than the background") << QSize(1000, 700);
    }
    void backgroundAtNaturalSize()
    {
        QFETCH(QSize, client);
        Main m;
        MainWindow* w = m.show();
        m.setClient(client);
        // grab() renders the client together with its children, and the image is sampled at every
        // third column and row.
        const QImage shot = w->client()->grab().toImage();
        const QImage background = MainArt::background();
        QList<QRect> covered;
        // Every visible direct child except Image1 hides what lies beneath it, so points inside
        // those rectangles are skipped.
        for (QWidget* c : w->client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (c->isVisible() && c != w->backgroundImage)
                covered << c->geometry();
        const QRgb bare = w->palette().color(QPalette::Window).rgb();
        int compared = 0;
        for (int y = 0; y < shot.height(); y += 3) {
            for (int x = 0; x < shot.width(); x += 3) {
                const QPoint at(x, y);
                if (std::any_of(covered.begin(), covered.end(),
                                [at](const QRect& r) { return r.contains(at); }))
                    continue;
                // Inside the background's own rectangle, a pixel must equal the background pixel
                // at the same point, meaning it is drawn unscaled from the top left. Outside, it
                // must be the window colour.
                const QRgb expected = background.rect().contains(at) ? background.pixel(at) : bare;
                if (shot.pixel(at) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                ++compared;
            }
        }
        // At least 10000 points must actually be compared, so skipping nearly everything cannot
        // pass.
        QVERIFY(compared > 10000);
    }

    void zeroClientArea()
    {
        Main m;
        MainWindow* w = m.show();
        // The client widget itself is resized to 0 x 0. Every scaled control then gets an empty
        // rectangle at the origin.
        w->client()->resize(0, 0);
        for (QWidget* c : w->scaledControls())
            QCOMPARE(c->geometry(), QRect(0, 0, 0, 0));
        // A zero size is refused, so the name display keeps its 60 points.
        QCOMPARE(w->nameDisplay->font().pointSizeF(), 60.0);
        // A detour to 878 wide makes the return to designedPx a real resize, after which the
        // designed rectangle comes back.
        m.setClient(QSize(878, 528));
        m.setClient(designedPx);
        QCOMPARE(w->nameDisplay->geometry(), Design::pixels(QRectF(480, 2790, 12135, 1485)));
        QCOMPARE(w->nameDisplay->font().pointSizeF(), 60.0);
    }

    void backgroundPicture_data()
    {
        QTest::addColumn<QString>("softpic"); // "valid": a picture written by the test
        QTest::addColumn<bool>("builtIn");    // Image1 keeps its built-in picture in its designed place
        QTest::addColumn<bool>("empty");
        // No path empties Image1 and stretches it over the client. A missing or unreadable file
        // keeps the built-in 726 x 506 picture at its designed rectangle. A readable file fills
        // the client with that picture.
        QTest::newRow("none") << "" << false << true;
        QTest::newRow("missing file") << "missing.jpg" << true << false;
        QTest::newRow("not a picture") << "notes.jpg" << true << false;
        QTest::newRow("valid") << "valid" << false << false;
    }
    void backgroundPicture()
    {
        QFETCH(QString, softpic);
        QFETCH(bool, builtIn);
        QFETCH(bool, empty);
        Main m;
        QString path;
        if (softpic == QStringLiteral("valid")) {
            path = m.env.path(QStringLiteral("back.jpg"));
            // Writes a 40 x 30 red JPEG, so the stored path points at a readable picture.
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(path, "JPG"));
        } else if (!softpic.isEmpty()) {
            path = m.env.path(softpic);
            if (softpic == QStringLiteral("notes.jpg")) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                // A file with a picture extension but text content must fail to load just as a
                // missing file does.
                f.write("not a picture");
            }
        }
        m.env.settings->save(QStringLiteral("softpic"), path);
        MainWindow* w = m.show();
        const QSize builtInSize = w->backgroundImage->pixmap().size();
        // Both the designed size and a wide, low 1000 x 300 client are checked, each after its own
        // resize.
        for (const QSize client : {designedPx, QSize(1000, 300)}) {
            m.setClient(client);
            QVERIFY(w->backgroundImage->hasScaledContents());
            QCOMPARE(w->backgroundImage->pixmap().isNull(), empty);
            if (builtIn) {
                QCOMPARE(w->backgroundImage->geometry(), Design::pixels(QRectF(0, 0, 12735, 7920)));
                QCOMPARE(w->backgroundImage->pixmap().size(), QSize(726, 506));
            } else {
                QCOMPARE(w->backgroundImage->geometry(), QRect(QPoint(0, 0), client));
            }
            if (!empty && !builtIn)
                QCOMPARE(w->backgroundImage->pixmap().size(), QSize(40, 30));
            // titlename keeps its 12255 / 13155 share of the client width in every case, picture
            // or not.
            QCOMPARE(w->titleLabel->geometry().width(),
                     qRound(12255.0 / 13155.0 * client.width())); // the controls scale anyway
        }
        Q_UNUSED(builtInSize);
    }

    // The picture path is read at every resize, not only at load.
    void pictureReadAtEveryResize()
    {
        Main m;
        MainWindow* w = m.show();
        // Nothing was stored at show, so Image1 starts empty.
        QVERIFY(w->backgroundImage->pixmap().isNull());
        const QString path = m.env.path(QStringLiteral("later.png"));
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(path));
        // The path is stored only after show, so only the following resize can pick it up.
        m.env.settings->save(QStringLiteral("softpic"), path);
        m.setClient(QSize(900, 500));
        QCOMPARE(w->backgroundImage->pixmap().size(), QSize(10, 10));
    }

    // The picture changes while the window is shown: a picture that cannot be loaded leaves the
    // image area as the last resize left it, built-in picture, stored picture or nothing at all.
    void pictureChangedWhileShown_data()
    {
        QTest::addColumn<QString>("before"); // "valid": a picture of 40 x 30 written by the test
        QTest::addColumn<QString>("after");
        QTest::addColumn<QSize>("shown"); // the pixmap of Image1 after the change; empty: none
        QTest::newRow("none, then missing") << ""
                                            << "missing.jpg" << QSize();
        QTest::newRow("valid, then missing") << "valid"
                                             << "missing.jpg" << QSize(40, 30);
        // A missing path at show gives the built-in 726 x 506 picture, and a second missing path
        // keeps it.
        QTest::newRow("missing, then missing too") << "missing.jpg"
                                                   << "gone.jpg" << QSize(726, 506);
        QTest::newRow("missing, then none") << "missing.jpg"
                                            << "" << QSize();
        QTest::newRow("missing, then valid") << "missing.jpg"
                                             << "valid" << QSize(40, 30);
    }
    void pictureChangedWhileShown()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QSize, shown);
        Main m;
        // Turns a row value into a stored path. An empty value stays empty, valid writes a 40 x 30
        // JPEG, and any other value becomes a path inside the test environment.
        const auto stored = [&m](const QString& name) {
            if (name != QStringLiteral("valid"))
                return name.isEmpty() ? name : m.env.path(name);
            const QString path = m.env.path(QStringLiteral("back.jpg"));
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(Qt::red);
            if (!img.save(path, "JPG"))
                qWarning("cannot write %s", qPrintable(path));
            return path;
        };
        m.env.settings->save(QStringLiteral("softpic"), stored(before));
        MainWindow* w = m.show();
        // Changed after show, so the new path is read only by the resize below.
        m.env.settings->save(QStringLiteral("softpic"), stored(after));
        m.setClient(QSize(900, 500));
        // A null pixmap reports 0 x 0, hence the substitution when no picture is expected.
        QCOMPARE(w->backgroundImage->pixmap().size(), shown.isValid() ? shown : QSize(0, 0));
        QCOMPARE(w->backgroundImage->pixmap().isNull(), !shown.isValid());
    }

    void exitCountdown()
    {
        Main m;
        QPointer<MainWindow> w = m.show();
        // The close button hides the window at once and starts a countdown of 60 steps, one per
        // 1000 ms.
        QTest::mouseClick(w->closeButton, Qt::LeftButton);
        QVERIFY(w->isHidden());
        QCOMPARE(int(w->exitCountdown()), 60);
        QVERIFY(w->exitTimer->isRunning());
        QCOMPARE(w->exitTimer->interval(), 1000);
        // The timer is fired by hand 59 times. The window must still exist, still be the shell's
        // main window, and no notice may be shown yet.
        for (int i = 0; i < 59; ++i)
            w->exitTimer->fire();
        QVERIFY(!w.isNull());
        QCOMPARE(m.env.shell->mainWindow(), w.data());
        QVERIFY(!m.env.shell->findWindow(WindowKey::Notice));
        // The 60th tick deletes the window, which the QPointer turning null shows. It also clears
        // the shell's main window and shows the notice.
        w->exitTimer->fire();
        QVERIFY(w.isNull());
        QCOMPARE(m.env.shell->mainWindow(), nullptr);
        QWidget* notice = m.env.shell->findWindow(WindowKey::Notice);
        QVERIFY(notice && notice->isVisible());
    }

    // The program ends only when nothing of it is left: not while the exit countdown runs,
    // whatever other window closes meanwhile, but once the notice window has gone.
    void exitCountdownOutlivesOtherWindows()
    {
        Main m;
        QPointer<MainWindow> w = m.show();
        m.env.shell->bringUp(WindowKey::Contact);
        QPointer<QWidget> contact = m.env.shell->findWindow(WindowKey::Contact);
        QVERIFY(contact && contact->isVisible());
        QTest::mouseClick(w->closeButton, Qt::LeftButton);
        // Closing another window during the countdown must not quit the program.
        contact->close();
        QCoreApplication::processEvents();
        QVERIFY(!contact || !contact->isVisible());
        QCOMPARE(m.env.desktop.quitCalls, 0);

        for (int i = 0; i < 60; ++i)
            w->exitTimer->fire();
        QVERIFY(w.isNull());
        QCoreApplication::processEvents();
        QCOMPARE(m.env.desktop.quitCalls, 0);
        QPointer<QWidget> notice = m.env.shell->findWindow(WindowKey::Notice);
        QVERIFY(notice && notice->isVisible());

        notice->close(); // fades out, then closes
        Ticker* fade = m.env.desktop.ticker(QStringLiteral("fadeTimer"));
        QVERIFY(fade);
        // The fade ticker is fired up to 30 times, stopping once the notice is hidden. No quit may
        // happen before that.
        for (int i = 0; i < 30 && notice && notice->isVisible(); ++i) {
            QCOMPARE(m.env.desktop.quitCalls, 0);
            fade->fire();
            QCoreApplication::processEvents();
        }
        QVERIFY(!notice || !notice->isVisible());
        // Exactly one quit, after the notice is gone, and no exit call at all.
        QCOMPARE(m.env.desktop.quitCalls, 1);
        QCOMPARE(m.env.desktop.exitCalls, 0);
    }

    // Closing the main window by its title bar ends the program when no other window is open,
    // else when the last of them closes.
    void closingTheMainWindowEndsTheProgram_data()
    {
        QTest::addColumn<bool>("helpOpen");
        QTest::newRow("alone") << false;
        QTest::newRow("help still open") << true;
    }
    void closingTheMainWindowEndsTheProgram()
    {
        QFETCH(bool, helpOpen);
        Main m;
        MainWindow* w = m.show();
        if (helpOpen)
            m.env.shell->bringUp(WindowKey::Help);
        // With help open, quitting waits until that last window closes as well.
        w->close();
        QCoreApplication::processEvents();
        QCOMPARE(m.env.desktop.quitCalls, helpOpen ? 0 : 1);
        if (helpOpen) {
            m.env.shell->findWindow(WindowKey::Help)->close();
            QCoreApplication::processEvents();
            QCOMPARE(m.env.desktop.quitCalls, 1);
        }
    }

    // Titles and names are shown as typed: markup in them is text, not formatting.
    void userTextsArePlain()
    {
        Main m;
        const QString title = QStringLiteral("<s>年会</s><font color=red>抽奖</font>");
        m.env.settings->save(SettingKey::Title, title);
        MainWindow* w = m.show();
        QCOMPARE(w->titleLabel->text(), title);
        // The whole text takes room, tags included.
        QVERIFY(w->titleLabel->sizeHint().width() >=
                QFontMetrics(w->titleLabel->font()).horizontalAdvance(title));
        const QList<QLabel*> labels = w->client()->findChildren<QLabel*>();
        // Every label except Image1, which shows a picture, must use plain text format.
        for (const QLabel* l : labels)
            if (l != w->backgroundImage)
                QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
    }

    // The prompt and the privileged settings come up over the middle of the main window.
    void dialogsOverTheMainWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("提示") << int(WindowKey::Prompt);
        QTest::newRow("特权设置") << int(WindowKey::Privileged);
    }
    void dialogsOverTheMainWindow()
    {
        QFETCH(int, key);
        Main m;
        MainWindow* w = m.show();
        // The window is moved and waited on first, so the dialog is placed against a known,
        // settled position.
        w->move(260, 170);
        QTRY_COMPARE(w->frameGeometry().topLeft(), QPoint(260, 170));
        m.env.shell->bringUp(WindowKey(key));
        QWidget* dialog = m.env.shell->findWindow(WindowKey(key));
        QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
        // The dialog and window centres may differ by at most 2 pixels in each direction.
        const QPoint off = dialog->frameGeometry().center() - w->frameGeometry().center();
        QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
        dialog->close();
    }

    // Every control can be read out: a button by its caption or name, a box by the label beside
    // it (the label's buddy, which screen readers announce) or a name of its own.
    void everyControlHasAName_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("main") << int(WindowKey::Main);
        QTest::newRow("设置") << int(WindowKey::Settings);
        QTest::newRow("特权设置") << int(WindowKey::Privileged);
        QTest::newRow("提示") << int(WindowKey::Prompt);
    }
    void everyControlHasAName()
    {
        QFETCH(int, key);
        Main m;
        m.show();
        m.env.shell->bringUp(WindowKey(key));
        QWidget* window = m.env.shell->findWindow(WindowKey(key));
        QVERIFY(window);
        // Maps each buddy control to its label, for the Label relation check below.
        QHash<const QWidget*, const QLabel*> labelOf;
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        for (const QLabel* l : labels)
            if (l->buddy())
                labelOf.insert(l->buddy(), l);
        int boxes = 0;
        const QList<QWidget*> all = window->findChildren<QWidget*>();
        for (QWidget* c : all) {
            // Boxes are line edits, combo boxes and scroll areas. Buttons need only some name,
            // while boxes also need an accessible name of their own.
            const bool box = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                             qobject_cast<QAbstractScrollArea*>(c);
            if (!box && !qobject_cast<QAbstractButton*>(c))
                continue;
            // The parts of a composite control are read with it; a popup list is a window of its own.
            if (c->window() != window || c->objectName().startsWith(QLatin1String("qt_")) ||
                qobject_cast<QComboBox*>(c->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(c->parentWidget()) ||
                qobject_cast<QTabBar*>(c->parentWidget()) ||
                qobject_cast<QAbstractScrollArea*>(c->parentWidget()))
                continue;
            const QString what = c->objectName() + u' ' + QString::fromLatin1(c->metaObject()->className()) +
                                 u' ' + QString::fromLatin1(c->parentWidget()->metaObject()->className());
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            QVERIFY2(a, qPrintable(what));
            // Either the interface's name or the widget's accessibleName must be non-blank.
            QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty() || !c->accessibleName().isEmpty(),
                     qPrintable(what));
            if (!box)
                continue;
            ++boxes;
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(what));
            // A box that is a label's buddy must report that label through its Label relation.
            if (const QLabel* label = labelOf.value(c)) {
                bool labelled = false;
                const auto relations = a->relations(QAccessible::Label);
                for (const auto& r : relations)
                    labelled = labelled || r.first->object() == label;
                QVERIFY2(labelled, qPrintable(what));
            }
        }
        if (WindowKey(key) == WindowKey::Main) {
            // Before an import the group selector holds no item: the label beside it names it.
            QCOMPARE(labelOf.value(m.w->groupSelector), m.w->groupLabel);
            QCOMPARE(m.w->groupSelector->accessibleName(), QStringLiteral("选择组别"));
        }
        // Only the prompt may hold no box at all.
        QVERIFY(WindowKey(key) == WindowKey::Prompt || boxes > 0);
    }

    // Unloading discards the controls and their contents; the draw state stays.
    void showAgainStartsAfresh()
    {
        Main m;
        DrawState& s = m.env.shell->drawState();
        // Two entries in 组1 fill the pools, so PoolRemaining must still be 2 after the reload.
        s.rebuildPools({{QStringLiteral("组1"), QStringLiteral("张华")},
                        {QStringLiteral("组1"), QStringLiteral("李四")}});
        s.WorkbookPath = QStringLiteral("/data/names.xlsx");
        MainWindow* w = m.show();
        w->groupSelector->addItems({QStringLiteral("全部"), QStringLiteral("组1")});
        w->repeatSelector->setCurrentIndex(1);
        w->modeSelector->setCurrentIndex(0);
        // Groups, repeat, mode and results are all changed before unloading. The second show must
        // bring back empty groups, 不重复, 手动, a hidden seconds box holding 3, and an empty list.
        w->onModePicked();
        w->resultList->setPlainText(QStringLiteral("组1:张华"));
        // unloadMain discards the window, while the state object s survives and is checked after
        // the second show.
        m.env.shell->unloadMain();
        s.WorkbookPath.clear();
        w = m.show();
        QCOMPARE(w->groupSelector->count(), 0);
        QCOMPARE(w->groupText(), QStringLiteral("全部"));
        QCOMPARE(w->repeatSelector->currentText(), QStringLiteral("不重复"));
        QCOMPARE(w->modeSelector->currentText(), QStringLiteral("手动"));
        QVERIFY(w->secondsEdit->isHidden());
        QCOMPARE(w->secondsEdit->text(), QStringLiteral("3"));
        QVERIFY(w->resultList->toPlainText().isEmpty());
        QCOMPARE(s.PoolRemaining, 2);
    }

    // Set CQCX_GRAB_DIR to keep pictures of the window at its designed size: with the image
    // area emptied (no stored picture) and with its built-in picture (a stored path that fails).
    void grabAtDesignedSize_data()
    {
        QTest::addColumn<QString>("softpic");
        QTest::addColumn<QString>("file");
        QTest::newRow("no picture") << ""
                                    << "mainwindow.png";
        QTest::newRow("built-in picture") << "missing.jpg"
                                          << "mainwindow-picture.png";
    }
    void grabAtDesignedSize()
    {
        QFETCH(QString, softpic);
        QFETCH(QString, file);
        Main m;
        // An empty row stores nothing, so Image1 is emptied. A missing file keeps the built-in
        // picture.
        if (!softpic.isEmpty())
            m.env.settings->save(QStringLiteral("softpic"), m.env.path(softpic));
        MainWindow* w = m.show();
        // The whole window is grabbed, menu bar included, and its size must match the window's.
        const QPixmap shot = w->grab();
        QCOMPARE(shot.size(), w->size());
        // Files are written only when the variable is set; otherwise only the size check runs.
        const QByteArray dir = qgetenv("CQCX_GRAB_DIR");
        if (!dir.isEmpty()) {
            QVERIFY(shot.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + file));
            QVERIFY(w->windowIcon().pixmap(64, 64).save(QString::fromLocal8Bit(dir) +
                                                        QStringLiteral("/mainicon.png")));
        }
    }
};

// Real windows are shown, so a full GUI application object is needed.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
