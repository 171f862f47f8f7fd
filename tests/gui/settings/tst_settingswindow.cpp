/*
 * Drives the settings window through a fresh TestEnv for each test, made of a Shell, a
 * SettingsStore and a scripted fake desktop. Each test queues answers for the font, colour and
 * file pickers before clicking. It then checks the edit boxes and swatches, what the store holds,
 * which messages were shown and the main window the Shell builds after a save. init shows the main
 * window first, because the settings window takes its fonts and colours from that live window and
 * not from the store. Tests that replace the store reset the Shell first, then build a new Shell
 * over the new store.
 */
#include "core/settings/fonttext.h"
#include "gui/main/mainwindow.h"
#include "gui/settings/appearance.h"
#include "gui/settings/settingswindow.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// These are the values the display and result swatches hold when nothing has been picked, and the
// stored specs carry them as their fourth field; for example, an untouched save writes showkfont
// ending in -2147483630.
constexpr int kButtonText = -2147483630; // system colour 18
constexpr int kWindowText = -2147483640; // system colour 8

// Searches all descendants of the window for the given object name, such as titlename, xm or xsjg,
// and returns null if none matches.
QWidget* control(QWidget* main, const char* name)
{
    return main->findChild<QWidget*>(QString::fromLatin1(name));
}

// Returns the main window the Shell already holds and shows a new one only when there is none.
// After a save, this gives the rebuilt window rather than a second one.
MainWindow* loadedMain(TestEnv& env)
{
    MainWindow* main = env.shell->mainWindow();
    return main ? main : env.shell->showMain();
}

// Joins one font row's three boxes as face|style|size, the form every expected string in these
// tests uses; the designed title row gives 楷体|常规|38.
QString boxes(const QLineEdit* face, const QLineEdit* style, const QLineEdit* size)
{
    return face->text() + u'|' + style->text() + u'|' + size->text();
}

} // namespace

// The settings window: what it shows when it opens, the pickers and the picture choice, saving
// and closing.
class TestSettingsWindow final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Each slot with a _data partner runs once for each row that partner adds.
    void designedWindow_data();
    void designedWindow();
    void loadWithEmptyStore();
    void loadShowsLiveMainWindow_data();
    void loadShowsLiveMainWindow();
    void fontPicker_data();
    void fontPicker();
    void pickersOpenAtRowFontAndLastColour();
    void cancelledPickerChangesNothing_data();
    void cancelledPickerChangesNothing();
    void colourPickerColoursOnlyItsSwatch_data();
    void colourPickerColoursOnlyItsSwatch();
    void pictureChosen();
    void pictureCancelled();
    void saveUntouchedKeepsSystemColours();
    void saveStoresTextsAsTyped();
    void saveStoresScaledSizes();
    void enlargedMainWindowSizesAreShownAndStored();
    void saveEmptyTitleShowsDefault();
    void closeStoresNothing();
    void openedAtMostOnce();
    void saveFailureIsToldOnce();
    void damagedSettingsFile();
    void absurdStoredValues_data();
    void absurdStoredValues();

private:
    SettingsWindow* open();
    void click(QPushButton* button);
    // Created by init and handed to finishWindowTest in cleanup. Some tests swap its settings and
    // shell in between.
    std::unique_ptr<TestEnv> m_env;
};

// Runs once, before the first test and before any window exists.
void TestSettingsWindow::initTestCase()
{
    Appearance::registerFontSubstitutes();
}

// Every test starts from a fresh environment with a shown main window, since the settings window
// reads its initial fonts and colours from that live window.
void TestSettingsWindow::init()
{
    m_env = std::make_unique<TestEnv>();
    loadedMain(*m_env);
}

// The owning pointer is passed on whole, so the environment is torn down there.
void TestSettingsWindow::cleanup()
{
    finishWindowTest(m_env);
}

// Goes through the Shell by key. When a settings window already exists, findWindow returns that
// same instance, which openedAtMostOnce relies on. The cast gives null if the window found is not
// a SettingsWindow.
SettingsWindow* TestSettingsWindow::open()
{
    m_env->shell->bringUp(WindowKey::Settings);
    return qobject_cast<SettingsWindow*>(m_env->shell->findWindow(WindowKey::Settings));
}

// Clicks with a real mouse event, and first requires the button to be shown and enabled, which a
// call to click() would not check.
void TestSettingsWindow::click(QPushButton* button)
{
    QVERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// One row per designed control: its object name and the text its label or button must carry. The
// object name also serves as the row tag.
void TestSettingsWindow::designedWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const char* const rows[][2] = {
        {"Label1", "请输入程序页面的相关信息"},
        {"Label2", "程序标题"},
        {"Label4", "程序名称"},
        {"Label5", "程序背景"},
        {"选择图片", "选择图片"},
        {"Label3", "字体设置"},
        {"Label12", "字体位置"},
        {"Label13", "字体属性"},
        {"Label14", "字体颜色"},
        {"Label15", "标    题"},
        {"Label16", "显 示 框"},
        {"Label17", "抽中列表"},
        {"btsz", "设 置"},
        {"xsksz", "设置"},
        {"czlbsz", "设置"},
        {"ys1", "设置"},
        {"ys2", "设置"},
        {"ys3", "设置"},
        {"ztys1", "颜色"},
        {"ztys2", "颜色"},
        {"ztys3", "颜色"},
        {"确定", "确  定"},
        {"关闭", "关 闭"},
        {"lx", "联系作者"},
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
}

// For each row, this opens the window and checks the window's own title, size and flags. It then
// checks that the named control is visible, lies wholly inside the window and shows its text.
void TestSettingsWindow::designedWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    SettingsWindow* w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("欢迎您进入程序设置页面"));
    // Design units divided by 15 give pixels: 9960/15 = 664 wide and 6660/15 = 444 high.
    QCOMPARE(w->size(), QSize(9960 / 15, 6660 / 15));
    // Neither a minimise nor a maximise button may be offered, and the window must not block the
    // main window.
    QVERIFY(!(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!w->isModal());

    QWidget* c = w->findChild<QWidget*>(name);
    QVERIFY(c);
    QVERIFY(c->isVisible());
    // The child's geometry is in the window's coordinates, so containment in rect() means the
    // control is not cut off by an edge.
    QVERIFY(w->rect().contains(c->geometry()));
    // Each row names either a label or a push button; qobject_cast to the other type gives null.
    if (auto* label = qobject_cast<QLabel*>(c))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QPushButton*>(c)->text(), text);

    // The load places the buttons of the bottom row.
    QCOMPARE(w->okButton->x(), 1680 / 15);
    // Like OK at 1680/15 = 112, the close button sits at 4560/15 = 304 pixels and the contact
    // button at 7200/15 = 480.
    QCOMPARE(w->closeButton->x(), 4560 / 15);
    QCOMPARE(w->contactButton->x(), 7200 / 15);
}

// With nothing stored, the title box shows the fallback title, the name box shows the main
// window's caption and the picture box stays empty. Each font row shows the designed font.
void TestSettingsWindow::loadWithEmptyStore()
{
    MainWindow* main = loadedMain(*m_env);
    SettingsWindow* w = open();
    QCOMPARE(w->titleEdit->text(), settingFallback(SettingKey::Title));
    QCOMPARE(w->programNameEdit->text(), main->windowTitle());
    QCOMPARE(w->pictureEdit->text(), QString());
    QCOMPARE(boxes(w->titleFontFaceEdit, w->titleFontStyleEdit, w->titleFontSizeEdit),
             QStringLiteral("楷体|常规|38"));
    QCOMPARE(boxes(w->displayFontFaceEdit, w->displayFontStyleEdit, w->displayFontSizeEdit),
             QStringLiteral("楷体|常规|60"));
    QCOMPARE(boxes(w->resultFontFaceEdit, w->resultFontStyleEdit, w->resultFontSizeEdit),
             QStringLiteral("楷体|常规|21.75"));
    // The title swatch holds 0, while the other two hold the system colour values.
    QCOMPARE(Appearance::colourValue(w->titleColourSwatch), 0);
    QCOMPARE(Appearance::colourValue(w->displayColourSwatch), kButtonText);
    QCOMPARE(Appearance::colourValue(w->resultColourSwatch), kWindowText);
}

// Each row restyles one main-window control. The settings window must then show that font and
// colour in its own row, and the designed values in the other two rows.
void TestSettingsWindow::loadShowsLiveMainWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("fontSpec");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("colour");
    QTest::newRow("title bold italic red") << "titlename"
                                           << "宋体,粗斜体,24,255"
                                           << "宋体|粗斜体|24" << 255;
    QTest::newRow("display face of its own") << "xm"
                                             << "宋体,斜体,60,16711680"
                                             << "宋体|斜体|60" << 16711680;
    QTest::newRow("list bold, system colour") << "xsjg"
                                              << "黑体,粗体,12.75,-2147483640"
                                              << "黑体|粗体|12.75" << kWindowText;
}

void TestSettingsWindow::loadShowsLiveMainWindow()
{
    QFETCH(QString, control);
    QFETCH(QString, fontSpec);
    QFETCH(QString, shown);
    QFETCH(int, colour);
    MainWindow* main = loadedMain(*m_env);
    QWidget* target = main->findChild<QWidget*>(control);
    QVERIFY(target);
    // The spec is applied straight to the live control. The parse result is dereferenced, so every
    // spec in the data must parse.
    Appearance::applyFontSpec(target, *FontSpec::parse(fontSpec));
    main->titleLabel->setText(QStringLiteral("年会抽奖"));
    main->setWindowTitle(QStringLiteral("抽奖"));
    // The picture path has no place in the live window, so the picture box reads it from the
    // store, as checked below.
    m_env->settings->save(QStringLiteral("softpic"), QStringLiteral("/图片/背景.jpg"));
    // What the store says about the fonts does not matter: the live window does.
    m_env->settings->save(QStringLiteral("titlefont"), QStringLiteral("仿宋,常规,9,0"));

    SettingsWindow* w = open();
    QCOMPARE(w->titleEdit->text(), QStringLiteral("年会抽奖"));
    QCOMPARE(w->programNameEdit->text(), QStringLiteral("抽奖"));
    QCOMPARE(w->pictureEdit->text(), QStringLiteral("/图片/背景.jpg"));
    // Ties each main-window control name to its row of boxes and its swatch, along with the
    // designed values that row shows when left alone.
    const struct
    {
        const char* control;
        QLineEdit *face, *style, *size;
        QLabel* swatch;
        QString designed;
        int designedColour;
    } rows[] = {
        {"titlename", w->titleFontFaceEdit, w->titleFontStyleEdit, w->titleFontSizeEdit, w->titleColourSwatch,
         QStringLiteral("楷体|常规|38"), 0},
        {"xm", w->displayFontFaceEdit, w->displayFontStyleEdit, w->displayFontSizeEdit,
         w->displayColourSwatch, QStringLiteral("楷体|常规|60"), kButtonText},
        {"xsjg", w->resultFontFaceEdit, w->resultFontStyleEdit, w->resultFontSizeEdit, w->resultColourSwatch,
         QStringLiteral("楷体|常规|21.75"), kWindowText},
    };
    for (const auto& row : rows) {
        // Only the row whose control was restyled shows the fetched values.
        const bool changed = control == QLatin1String(row.control);
        QCOMPARE(boxes(row.face, row.style, row.size), changed ? shown : row.designed);
        QCOMPARE(Appearance::colourValue(row.swatch), changed ? colour : row.designedColour);
    }
}

// Each row gives the button to click, the font the fake picker returns and what that row's boxes
// must then read. The style word follows bold and italic together, as in 粗斜体 for both.
void TestSettingsWindow::fontPicker_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QFont>("picked");
    QTest::addColumn<QString>("row");
    QFont songBold(QStringLiteral("宋体"));
    songBold.setPointSizeF(21.75);
    songBold.setBold(true);
    QFont kaiItalic(QStringLiteral("楷体"));
    kaiItalic.setPointSizeF(38);
    kaiItalic.setItalic(true);
    QFont heiBoth(QStringLiteral("黑体"));
    heiBoth.setPointSizeF(10.5);
    heiBoth.setBold(true);
    heiBoth.setItalic(true);
    // A font set in pixels is shown in points: 32 pixels must read as 24 in the size box, a ratio
    // of 3/4.
    QFont pixels(QStringLiteral("宋体"));
    pixels.setPixelSize(32);
    QTest::newRow("title") << "btsz" << songBold << "宋体|粗体|21.75";
    QTest::newRow("display") << "xsksz" << kaiItalic << "楷体|斜体|38";
    QTest::newRow("list") << "czlbsz" << heiBoth << "黑体|粗斜体|10.5";
    QTest::newRow("size in pixels") << "btsz" << pixels << "宋体|常规|24";
}

// Records all three rows and swatches, queues one font answer and clicks one row's button. It then
// expects exactly one picker call, a change in that row only and no colour change.
void TestSettingsWindow::fontPicker()
{
    QFETCH(QString, button);
    QFETCH(QFont, picked);
    QFETCH(QString, row);
    SettingsWindow* w = open();
    const QString before[] = {boxes(w->titleFontFaceEdit, w->titleFontStyleEdit, w->titleFontSizeEdit),
                              boxes(w->displayFontFaceEdit, w->displayFontStyleEdit, w->displayFontSizeEdit),
                              boxes(w->resultFontFaceEdit, w->resultFontStyleEdit, w->resultFontSizeEdit)};
    const int colours[] = {Appearance::colourValue(w->titleColourSwatch),
                           Appearance::colourValue(w->displayColourSwatch),
                           Appearance::colourValue(w->resultColourSwatch)};
    m_env->desktop.answerFont(picked);
    click(w->findChild<QPushButton*>(button));
    QCOMPARE(m_env->desktop.fontCalls, 1);

    const QString after[] = {boxes(w->titleFontFaceEdit, w->titleFontStyleEdit, w->titleFontSizeEdit),
                             boxes(w->displayFontFaceEdit, w->displayFontStyleEdit, w->displayFontSizeEdit),
                             boxes(w->resultFontFaceEdit, w->resultFontStyleEdit, w->resultFontSizeEdit)};
    // Maps the button name to a row index: btsz gives 0, xsksz gives 1 and anything else gives 2.
    const int target = button == QLatin1String("btsz") ? 0 : button == QLatin1String("xsksz") ? 1 : 2;
    for (int i = 0; i < 3; ++i)
        QCOMPARE(after[i], i == target ? row : before[i]);
    // Fonts leave the colours alone.
    QCOMPARE(Appearance::colourValue(w->titleColourSwatch), colours[0]);
    QCOMPARE(Appearance::colourValue(w->displayColourSwatch), colours[1]);
    QCOMPARE(Appearance::colourValue(w->resultColourSwatch), colours[2]);
    QVERIFY(m_env->desktop.messages.isEmpty());
}

// Queues four font answers up front, and the fake desktop uses them in order, one for each picker
// opened. fontInitials records the font each picker started at.
void TestSettingsWindow::pickersOpenAtRowFontAndLastColour()
{
    SettingsWindow* w = open();
    // Formats the i-th recorded starting font in the same face|style|size form that boxes
    // produces.
    const auto initial = [this](int i) {
        const QFont& f = m_env->desktop.fontInitials.at(i);
        return QStringLiteral("%1|%2|%3")
            .arg(f.family(), FontSpec::styleWord(f.bold(), f.italic()),
                 FontSpec::sizeText(float(f.pointSizeF())));
    };
    QFont first(QStringLiteral("宋体"));
    first.setPointSizeF(30);
    first.setBold(true);
    // Only the first request, a title click, is answered with a font (bold, 30 points). The
    // result, display and second title requests are cancelled.
    m_env->desktop.answerFont(first);
    m_env->desktop.answerFont(std::nullopt);
    m_env->desktop.answerFont(std::nullopt);
    m_env->desktop.answerFont(std::nullopt);
    click(w->titleFontButton);
    click(w->resultFontButton);
    w->displayFontFaceEdit->setText(QStringLiteral("黑体"));
    w->displayFontStyleEdit->setText(QStringLiteral("粗斜体"));
    w->displayFontSizeEdit->setText(QStringLiteral("12.5"));
    click(w->displayFontButton);
    click(w->titleFontButton);
    QCOMPARE(m_env->desktop.fontInitials.size(), 4);
    // Each font picker opens at its own row's font as the boxes hold it: the designed title font
    // at first, the drawn list's own font after a pick in another row, what was typed into the
    // boxes, and the row's last pick.
    QCOMPARE(initial(0), QStringLiteral("楷体|常规|38"));
    QCOMPARE(initial(1), QStringLiteral("楷体|常规|21.75"));
    QCOMPARE(initial(2), QStringLiteral("黑体|粗斜体|12.5"));
    QCOMPARE(initial(3), QStringLiteral("宋体|粗体|30"));

    // Colour answers go in order to the display, result and title buttons: red, a cancel, then
    // blue. colorInitials shows black at first, then red twice, because the cancel left the shared
    // starting colour where the red pick put it.
    m_env->desktop.answerColor(QColor(255, 0, 0));
    m_env->desktop.answerColor(std::nullopt);
    m_env->desktop.answerColor(QColor(0, 0, 255));
    click(w->displayColourButton);
    click(w->resultColourButton);
    click(w->titleColourButton);
    QCOMPARE(m_env->desktop.colorInitials,
             (QList<QColor>{QColor(Qt::black), QColor(255, 0, 0), QColor(255, 0, 0)}));
    // commonDialog holds the colour that all three colour buttons share. After the last accepted
    // pick, it holds blue.
    QCOMPARE(w->commonDialog().colour, QColor(0, 0, 255));

    // A window opened afresh starts from black again.
    click(w->closeButton);
    // The window is destroyed after the click has returned, so the test waits until the Shell no
    // longer finds it before opening a new one.
    QTRY_VERIFY(!m_env->shell->findWindow(WindowKey::Settings));
    SettingsWindow* again = open();
    m_env->desktop.answerColor(std::nullopt);
    click(again->titleColourButton);
    QCOMPARE(m_env->desktop.colorInitials.last(), QColor(Qt::black));
}

// The three font buttons and the three colour buttons, each of which is answered with a cancel.
void TestSettingsWindow::cancelledPickerChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    for (const char* b : {"btsz", "xsksz", "czlbsz", "ys1", "ys2", "ys3"})
        QTest::newRow(b) << QString::fromLatin1(b);
}

void TestSettingsWindow::cancelledPickerChangesNothing()
{
    QFETCH(QString, button);
    SettingsWindow* w = open();
    // A size that is no number is typed first, so it must also survive the cancelled picker
    // unchanged.
    w->titleFontSizeEdit->setText(QStringLiteral("typed"));
    // Captures every line edit by name and text, plus each swatch's stored value and drawn text
    // colour, so any change made by the cancel would show.
    const auto snapshot = [w] {
        QStringList s;
        for (const QLineEdit* e : w->findChildren<QLineEdit*>())
            s << e->objectName() + u'=' + e->text();
        for (const QLabel* l : {w->titleColourSwatch, w->displayColourSwatch, w->resultColourSwatch})
            s << QString::number(Appearance::colourValue(l)) +
                     l->palette().color(QPalette::WindowText).name();
        return s;
    };
    const QStringList before = snapshot();
    if (button.startsWith(QLatin1String("ys")))
        m_env->desktop.answerColor(std::nullopt);
    else
        m_env->desktop.answerFont(std::nullopt);
    click(w->findChild<QPushButton*>(button));
    QCOMPARE(snapshot(), before);
    QVERIFY(m_env->desktop.messages.isEmpty());
    // A cancelled colour pick leaves the shared starting colour at black.
    QCOMPARE(w->commonDialog().colour, QColor(Qt::black));
}

void TestSettingsWindow::colourPickerColoursOnlyItsSwatch_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::newRow("title") << "ys1" << 0;
    QTest::newRow("display") << "ys2" << 1;
    QTest::newRow("list") << "ys3" << 2;
}

// Picks red 0x12, green 0x34 and blue 0x56 through one colour button. That swatch stores 0x563412,
// with red in the lowest byte and blue in the highest, while its drawn text colour keeps the RGB
// value and its text stays the same.
void TestSettingsWindow::colourPickerColoursOnlyItsSwatch()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    SettingsWindow* w = open();
    QLabel* swatches[] = {w->titleColourSwatch, w->displayColourSwatch, w->resultColourSwatch};
    const int before[] = {0, kButtonText, kWindowText};
    const QString boxesBefore = boxes(w->titleFontFaceEdit, w->titleFontStyleEdit, w->titleFontSizeEdit);
    m_env->desktop.answerColor(QColor(0x12, 0x34, 0x56));
    click(w->findChild<QPushButton*>(button));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Appearance::colourValue(swatches[i]), i == row ? 0x563412 : before[i]);
    QCOMPARE(swatches[row]->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    QCOMPARE(swatches[row]->text(), QStringLiteral("颜色"));
    QCOMPARE(boxes(w->titleFontFaceEdit, w->titleFontStyleEdit, w->titleFontSizeEdit), boxesBefore);
}

// The file request must be an open, not a save, with the designed title, a single JPEG filter and
// no starting path. The chosen path then lands in the picture box with no message.
void TestSettingsWindow::pictureChosen()
{
    SettingsWindow* w = open();
    m_env->desktop.answerFile(QStringLiteral("/home/用户/图片/背景.jpg"));
    click(w->choosePictureButton);
    QCOMPARE(m_env->desktop.fileCalls.size(), 1);
    const FakeDesktop::FileCall& call = m_env->desktop.fileCalls.first();
    QVERIFY(!call.save);
    QCOMPARE(call.title, QStringLiteral("请选择背景图片"));
    QCOMPARE(call.filters, QStringLiteral("JPEG图片 (*.jpg)"));
    QCOMPARE(call.initialPath, QString());
    QCOMPARE(w->pictureEdit->text(), QStringLiteral("/home/用户/图片/背景.jpg"));
    QVERIFY(m_env->desktop.messages.isEmpty());
}

// An empty answer from the file picker counts as a cancel: the stored path stays in the box, and
// one message with no title or icon is shown.
void TestSettingsWindow::pictureCancelled()
{
    m_env->settings->save(QStringLiteral("softpic"), QStringLiteral("/旧/背景.jpg"));
    SettingsWindow* w = open();
    m_env->desktop.answerFile(QString());
    click(w->choosePictureButton);
    QCOMPARE(w->pictureEdit->text(), QStringLiteral("/旧/背景.jpg"));
    QCOMPARE(m_env->desktop.messages.size(), 1);
    QCOMPARE(m_env->desktop.messages.first().text, QStringLiteral("您未选择背景图片！"));
    QCOMPARE(m_env->desktop.messages.first().title, QString());
    QCOMPARE(m_env->desktop.messages.first().icon, Desktop::Icon::None);
}

// An untouched save writes all six keys, including the system colour values. It then closes the
// window, has the Shell replace the main window and clears the workbook path.
void TestSettingsWindow::saveUntouchedKeepsSystemColours()
{
    MainWindow* oldMain = loadedMain(*m_env);
    const QString caption = oldMain->windowTitle();
    m_env->shell->drawState().WorkbookPath = QStringLiteral("/数据/名单.xlsx");
    QPointer<SettingsWindow> w = open();
    // The message comes last: by then the window is closed and the new main window is up.
    bool checkedAtMessage = false;
    // The callback runs while the message is being shown, so its checks see the state at that
    // moment. A failed QVERIFY only leaves the lambda, and the flag proves afterwards that the
    // callback ran at all.
    m_env->desktop.onMessage = [&](const FakeDesktop::Message&) {
        checkedAtMessage = true;
        QVERIFY(!w || !w->isVisible());
        QVERIFY(m_env->shell->mainWindow() && m_env->shell->mainWindow()->isVisible());
        QCOMPARE(m_env->shell->drawState().WorkbookPath, QString());
    };
    // The QPointer turns null once the old main window is deleted, which is checked after the
    // save.
    QPointer<QWidget> oldMainGuard = oldMain;
    click(w->okButton);
    QVERIFY(checkedAtMessage);

    SettingsStore& s = *m_env->settings;
    QCOMPARE(s.read(QStringLiteral("softtitle")), settingFallback(SettingKey::Title));
    QCOMPARE(s.read(QStringLiteral("softname")), caption);
    QCOMPARE(s.read(QStringLiteral("softpic")), QString());
    QCOMPARE(s.read(QStringLiteral("titlefont")), QStringLiteral("楷体,常规,38,0"));
    QCOMPARE(s.read(QStringLiteral("showkfont")), QStringLiteral("楷体,常规,60,-2147483630"));
    QCOMPARE(s.read(QStringLiteral("czlbfont")), QStringLiteral("楷体,常规,21.75,-2147483640"));
    // Written through to the file, not only kept in memory.
    SettingsStore fromFile(m_env->path(QStringLiteral("cqcx.ini")));
    QCOMPARE(fromFile.read(QStringLiteral("showkfont")), QStringLiteral("楷体,常规,60,-2147483630"));

    QCOMPARE(m_env->desktop.messageTexts(),
             QStringList{QStringLiteral("设置成功，请重新导入数据，才能运行！")});
    QCOMPARE(m_env->desktop.messages.first().title, QString());
    // Deletion happens after the click returns, so the test waits for the pointer to clear.
    QTRY_VERIFY(!w);
    QVERIFY(!oldMainGuard); // unloaded, and a new main window shown in its place
    MainWindow* rebuilt = m_env->shell->mainWindow();
    QVERIFY(rebuilt && rebuilt->isVisible());
    QCOMPARE(Appearance::colourValue(rebuilt->nameDisplay), kButtonText);
    QCOMPARE(Appearance::colourValue(rebuilt->resultList), kWindowText);
    QVERIFY(!m_env->shell->findWindow(WindowKey::Settings));
}

// Texts are stored exactly as typed, including spaces, an unknown face, an odd style word and a
// size that is no number. Only the result row's colour changes, to blue, which is stored as
// 16711680 (0xFF0000, blue in the high byte).
void TestSettingsWindow::saveStoresTextsAsTyped()
{
    SettingsWindow* w = open();
    w->titleEdit->setText(QStringLiteral(" 年会 "));
    w->programNameEdit->setText(QStringLiteral("抽奖程序"));
    w->pictureEdit->setText(QStringLiteral("不是图片.txt"));
    w->titleFontFaceEdit->setText(QStringLiteral("不存在的字体"));
    w->titleFontStyleEdit->setText(QStringLiteral("粗 斜"));
    w->titleFontSizeEdit->setText(QStringLiteral("大"));
    w->displayFontFaceEdit->setText(QStringLiteral("宋体"));
    m_env->desktop.answerColor(QColor(0, 0, 255));
    click(w->resultColourButton);
    click(w->okButton);

    SettingsStore& s = *m_env->settings;
    QCOMPARE(s.read(QStringLiteral("softtitle")), QStringLiteral(" 年会 "));
    QCOMPARE(s.read(QStringLiteral("softname")), QStringLiteral("抽奖程序"));
    QCOMPARE(s.read(QStringLiteral("softpic")), QStringLiteral("不是图片.txt"));
    QCOMPARE(s.read(QStringLiteral("titlefont")), QStringLiteral("不存在的字体,粗 斜,大,0"));
    QCOMPARE(s.read(QStringLiteral("showkfont")), QStringLiteral("宋体,常规,60,-2147483630"));
    QCOMPARE(s.read(QStringLiteral("czlbfont")), QStringLiteral("楷体,常规,21.75,16711680"));
    QCOMPARE(m_env->desktop.messages.size(), 1);

    // The rebuilt main window applies what was stored; the unusable title font falls back.
    MainWindow* rebuilt = m_env->shell->mainWindow();
    QCOMPARE(rebuilt->windowTitle(), QStringLiteral("抽奖程序"));
    QCOMPARE(rebuilt->titleLabel->text(), QStringLiteral(" 年会 "));
    QCOMPARE(rebuilt->nameDisplay->font().family(), QStringLiteral("宋体"));
    QCOMPARE(Appearance::colourValue(rebuilt->resultList), 16711680);
}

void TestSettingsWindow::saveStoresScaledSizes()
{
    // A resized main window has scaled its fonts; the window shows and stores those sizes.
    MainWindow* main = loadedMain(*m_env);
    // These sizes are set directly on the main window's controls, as a resize could have left
    // them. The boxes must show them, and the save must store them unchanged.
    const struct
    {
        const char* name;
        float size;
    } scaled[] = {{"titlename", 57.375f}, {"xm", 90.5f}, {"xsjg", 32.625f}};
    for (const auto& c : scaled) {
        QFont f = control(main, c.name)->font();
        f.setPointSizeF(c.size);
        control(main, c.name)->setFont(f);
    }
    SettingsWindow* w = open();
    QCOMPARE(w->titleFontSizeEdit->text(), QStringLiteral("57.375"));
    QCOMPARE(w->displayFontSizeEdit->text(), QStringLiteral("90.5"));
    QCOMPARE(w->resultFontSizeEdit->text(), QStringLiteral("32.625"));
    click(w->okButton);
    QCOMPARE(m_env->settings->read(QStringLiteral("titlefont")), QStringLiteral("楷体,常规,57.375,0"));
    QCOMPARE(m_env->settings->read(QStringLiteral("showkfont")),
             QStringLiteral("楷体,常规,90.5,-2147483630"));
    QCOMPARE(m_env->settings->read(QStringLiteral("czlbfont")),
             QStringLiteral("楷体,常规,32.625,-2147483640"));

    // loadedMain now returns the main window rebuilt by the save, whose title font comes from the
    // stored spec.
    MainWindow* rebuilt = loadedMain(*m_env);
    QCOMPARE(control(rebuilt, "titlename")->font().pointSizeF(), 57.375);
}

// Enlarges the main window by half in each direction and waits until the title has scaled past 50
// points, above the designed 38. The expected texts are formatted with FontSpec::sizeText, so the
// test fixes no scaling factor.
void TestSettingsWindow::enlargedMainWindowSizesAreShownAndStored()
{
    MainWindow* main = loadedMain(*m_env);
    main->resize(main->width() * 3 / 2, main->height() * 3 / 2);
    QTRY_VERIFY(main->titleLabel->font().pointSizeF() > 50);
    const QString scaled = FontSpec::sizeText(static_cast<float>(main->titleLabel->font().pointSizeF()));
    const QString scaledList = FontSpec::sizeText(static_cast<float>(main->resultList->font().pointSizeF()));

    SettingsWindow* w = open();
    QCOMPARE(w->titleFontSizeEdit->text(), scaled);
    QCOMPARE(w->resultFontSizeEdit->text(), scaledList);
    click(w->okButton);
    QCOMPARE(m_env->settings->read(QStringLiteral("titlefont")),
             QStringLiteral("楷体,常规,") + scaled + ",0");
    QCOMPARE(m_env->settings->read(QStringLiteral("czlbfont")),
             QStringLiteral("楷体,常规,") + scaledList + ",-2147483640");
}

// An emptied title is stored as empty, and the rebuilt main window shows the fallback title
// instead.
void TestSettingsWindow::saveEmptyTitleShowsDefault()
{
    SettingsWindow* w = open();
    w->titleEdit->clear();
    click(w->okButton);
    QVERIFY(m_env->settings->read(QStringLiteral("softtitle")).isEmpty());
    MainWindow* rebuilt = loadedMain(*m_env);
    QCOMPARE(rebuilt->titleLabel->text(), settingFallback(SettingKey::Title));
}

// Edits the boxes and picks a colour, then closes the window. None of the six keys is written, the
// same main window keeps its designed title and colour, and no message appears.
void TestSettingsWindow::closeStoresNothing()
{
    QPointer<MainWindow> main = loadedMain(*m_env);
    QPointer<SettingsWindow> w = open();
    w->titleEdit->setText(QStringLiteral("改过"));
    w->titleFontFaceEdit->setText(QStringLiteral("宋体"));
    m_env->desktop.answerColor(QColor(255, 0, 0));
    click(w->titleColourButton);
    click(w->closeButton);
    QTRY_VERIFY(!w);
    for (const char* key : {"softtitle", "softname", "softpic", "titlefont", "showkfont", "czlbfont"})
        QVERIFY2(m_env->settings->read(QString::fromLatin1(key)).isEmpty(), key);
    QVERIFY(main);
    QCOMPARE(main->titleLabel->text(), settingFallback(SettingKey::Title));
    QCOMPARE(Appearance::colourValue(main->titleLabel), 0);
    QVERIFY(m_env->desktop.messages.isEmpty());

    // Opened again it starts afresh from the main window.
    SettingsWindow* again = open();
    QCOMPARE(again->titleEdit->text(), settingFallback(SettingKey::Title));
    QCOMPARE(again->titleFontFaceEdit->text(), QStringLiteral("楷体"));
    QCOMPARE(Appearance::colourValue(again->titleColourSwatch), 0);
}

// The menu action and open() reach the same window: the unsaved text survives the second open, and
// only one top-level widget carries the window's object name.
void TestSettingsWindow::openedAtMostOnce()
{
    loadedMain(*m_env)->settingsAction->trigger();
    SettingsWindow* first = qobject_cast<SettingsWindow*>(m_env->shell->findWindow(WindowKey::Settings));
    QVERIFY(first && first->isVisible());
    first->titleEdit->setText(QStringLiteral("未保存"));
    SettingsWindow* second = open();
    QCOMPARE(second, first);
    QCOMPARE(second->titleEdit->text(), QStringLiteral("未保存"));
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.cbegin(), windows.cend(),
                           [](const QWidget* w) { return w->objectName() == QStringLiteral("设置"); }),
             1);
}

void TestSettingsWindow::saveFailureIsToldOnce()
{
    // A settings folder that cannot be created: a plain file stands where it should be.
    {
        QFile blocker(m_env->path(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // The Shell is built over the store, so it is reset before the store is replaced and then
    // built again over the new one.
    const QString path = m_env->path(QStringLiteral("blocked/cqcx.ini"));
    m_env->shell.reset();
    m_env->settings = std::make_unique<SettingsStore>(path);
    m_env->shell = std::make_unique<Shell>(m_env->desktop, *m_env->settings, m_env->random);
    QPointer<MainWindow> main = loadedMain(*m_env);
    m_env->shell->drawState().WorkbookPath = QStringLiteral("/数据/名单.xlsx");

    QPointer<SettingsWindow> w = open();
    w->titleEdit->setText(QStringLiteral("新标题"));
    click(w->okButton);
    // The single message gives the full path of the ini file that could not be written.
    QCOMPARE(m_env->desktop.messageTexts(), QStringList{QStringLiteral("设置无法保存：") + path});
    // Nothing was rebuilt and nothing the user entered is lost.
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->titleEdit->text(), QStringLiteral("新标题"));
    QVERIFY(main && main == m_env->shell->mainWindow());
    QCOMPARE(m_env->shell->drawState().WorkbookPath, QStringLiteral("/数据/名单.xlsx"));
    w->close();
}

// Starts from a file whose bytes do not form valid settings. The display row must still show its
// designed font and colour, and a save must rewrite the file and report success.
void TestSettingsWindow::damagedSettingsFile()
{
    const QString path = m_env->path(QStringLiteral("damaged.ini"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        static const char damaged[] = "\x00\xff[zcxx\n=\n\"titlefont=\n[zcxx]\nshowkfont=@Rect(1 2 3 4)\n";
        // sizeof counts the literal's closing NUL, so one is subtracted. The explicit length keeps
        // any embedded bytes that a constructor taking a plain C string would stop at.
        f.write(QByteArray(damaged, sizeof damaged - 1));
    }
    m_env->shell.reset();
    m_env->settings = std::make_unique<SettingsStore>(path);
    m_env->shell = std::make_unique<Shell>(m_env->desktop, *m_env->settings, m_env->random);
    loadedMain(*m_env);

    SettingsWindow* w = open();
    QCOMPARE(boxes(w->displayFontFaceEdit, w->displayFontStyleEdit, w->displayFontSizeEdit),
             QStringLiteral("楷体|常规|60"));
    QCOMPARE(Appearance::colourValue(w->displayColourSwatch), kButtonText);
    click(w->okButton);
    // The file is written anew, and the save is not taken for a failure.
    QCOMPARE(m_env->desktop.messageTexts(),
             QStringList{QStringLiteral("设置成功，请重新导入数据，才能运行！")});
    SettingsStore fromFile(path);
    QCOMPARE(fromFile.read(QStringLiteral("showkfont")), QStringLiteral("楷体,常规,60,-2147483630"));
}

// Each row stores one oversized or out-of-range value under one key. The long texts repeat one
// character 1 << 20 times.
void TestSettingsWindow::absurdStoredValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QString huge(1 << 20, QChar(0x4e00));
    QTest::newRow("font text of 1 MB") << "titlefont" << huge;
    QTest::newRow("face of 1 MB") << "titlefont" << huge + QStringLiteral(",常规,38,0");
    QTest::newRow("size 1e9") << "titlefont"
                              << "楷体,常规,1e9,0";
    QTest::newRow("colour out of range") << "titlefont"
                                         << "楷体,常规,38,99999999999";
    QTest::newRow("colour above rgb") << "titlefont"
                                      << "楷体,常规,38,305419896";
    QTest::newRow("title of 1 MB") << "softtitle" << huge;
    QTest::newRow("picture path of 1 MB") << "softpic" << huge;
}

void TestSettingsWindow::absurdStoredValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
#if defined(__SANITIZE_ADDRESS__)
    // Qt's INI writer grows its buffer a few bytes at a time; the sanitizer's realloc copies on
    // every growth, which turns one 1 MB save into minutes. The plain build runs these rows.
    if (value.size() > 65536)
        QSKIP("a 1 MB value takes minutes to save under AddressSanitizer");
#endif
    // unloadMain drops the current main window, so loadedMain shows a new one that reads the
    // stored value.
    m_env->settings->save(key, value);
    m_env->shell->unloadMain();
    MainWindow* main = loadedMain(*m_env);
    QVERIFY(main->isVisible());

    // Whatever the main window could not apply it replaced by the default; this window shows
    // what the main window shows and saves it back without losing any of the text.
    SettingsWindow* w = open();
    if (key == QLatin1String("titlefont")) {
        QCOMPARE(boxes(w->titleFontFaceEdit, w->titleFontStyleEdit, w->titleFontSizeEdit),
                 QStringLiteral("楷体|常规|38"));
        QCOMPARE(Appearance::colourValue(w->titleColourSwatch), 0);
    }
    click(w->okButton);
    QCOMPARE(m_env->desktop.messageTexts(),
             QStringList{QStringLiteral("设置成功，请重新导入数据，才能运行！")});
    // A title font value ends up as the designed spec after the save. Title and picture texts are
    // written back at their full length, so no text was cut.
    if (key == QLatin1String("titlefont"))
        QCOMPARE(m_env->settings->read(key), QStringLiteral("楷体,常规,38,0"));
    else
        QCOMPARE(m_env->settings->read(key).size(), value.size());
}

// QTEST_MAIN provides a main that creates the QApplication the widgets need and runs every private
// slot.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
