// The name-data windows as designed: captions, client sizes, every control's text, place and
// font.
#include "gui/design.h"
#include "gui/names/loadingnotice.h"
#include "gui/names/privilegedwindow.h"
#include "gui/names/promptwindow.h"
#include "gui/names/rangeimportwindow.h"
#include "gui/shell/shell.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

// Each test builds its windows directly from a fresh TestEnv, apart from the prompt test, which
// goes through the shell.
class TestNameWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    // Maps a window's object name to its class. Any name other than the first four falls through
    // to the reload notice, which is how the 重新加载 rows are built.
    QWidget* make(const QString& window)
    {
        QWidget* w = nullptr;
        if (window == QStringLiteral("提示"))
            w = new PromptWindow(env->shell->context());
        else if (window == QStringLiteral("特权设置"))
            w = new PrivilegedWindow(env->shell->context());
        else if (window == QStringLiteral("导入信息"))
            w = new RangeImportWindow(env->shell->context());
        else if (window == QStringLiteral("启动页面"))
            w = new LoadingNotice(window, QStringLiteral("正在加载数据，请稍等……"));
        else
            w = new LoadingNotice(window, QStringLiteral("数据重新加载中，请稍等……"));
        // Turning off delete-on-close leaves the caller's unique_ptr as the only owner, so closing
        // the window never deletes it out from under that pointer.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    static const Design::Window& designOf(const QString& window)
    {
        if (window == QStringLiteral("提示"))
            return PromptWindow::design();
        if (window == QStringLiteral("特权设置"))
            return PrivilegedWindow::design();
        if (window == QStringLiteral("导入信息"))
            return RangeImportWindow::design();
        // Both loading notices share one class, so their design is looked up by window name.
        return LoadingNotice::design(window);
    }
    // Reads the user-visible text of whichever widget kind the control is: a combo box gives its
    // current item. Any other kind, such as the tab widget, gives an empty string, which is why
    // the SSTab1 row expects {}.
    static QString textOf(const QWidget* c)
    {
        if (auto* l = qobject_cast<const QLabel*>(c))
            return l->text();
        if (auto* b = qobject_cast<const QAbstractButton*>(c))
            return b->text();
        if (auto* e = qobject_cast<const QLineEdit*>(c))
            return e->text();
        if (auto* box = qobject_cast<const QComboBox*>(c))
            return box->currentText();
        if (auto* t = qobject_cast<const QPlainTextEdit*>(c))
            return t->toPlainText();
        return {};
    }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { env.reset(); }

    void windowFrame_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");
        QTest::newRow("提示") << "提示"
                              << "请先导入基础数据" << QSize(601, 271);
        QTest::newRow("特权设置") << "特权设置"
                                  << "欢迎您进入程序设置页面" << QSize(664, 444);
        QTest::newRow("导入信息") << "导入信息"
                                  << "导入名单" << QSize(562, 267);
        QTest::newRow("启动页面") << "启动页面"
                                  << "正在加载" << QSize(400, 89);
        QTest::newRow("重新加载") << "重新加载"
                                  << "重新加载" << QSize(400, 89);
    }
    void windowFrame()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        std::unique_ptr<QWidget> w(make(window));
        QCOMPARE(w->objectName(), window);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->size(), client);
        // Equal minimum and maximum sizes mean the window cannot be resized away from its designed
        // client size.
        QCOMPARE(w->minimumSize(), w->maximumSize());
    }

    void controls_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        // Each row is named "window control", so a failure names the control it concerns.
        auto row = [](const char* window, const char* control, const QString& text) {
            QTest::addRow("%s %s", window, control)
                << QString::fromUtf8(window) << QString::fromUtf8(control) << text;
        };
        row("提示", "Label1", "您未导入基础数据，请先导入数据");
        row("提示", "Label2",
            "【导入】此按钮用于导入已有的基础数据\n【创建】此按钮用于创建基础数据模板\n"
            "【关闭】点击此按钮即可关闭此对话框");
        row("提示", "导入", "导 入");
        row("提示", "创建", "创 建");
        row("提示", "close", "关 闭");
        row("启动页面", "Label1", "正在加载数据，请稍等……");
        row("重新加载", "Label1", "数据重新加载中，请稍等……");
        // The same hint appears on both list tabs, under Label4 and under Label2.
        const QString hint =
            QStringLiteral("可直接在文本框中输入名单(组别:名称）,用“逗号”隔开，如：组1:张华,组2:小李。"
                           "名单多的话可点【导入】进行导入");
        row("特权设置", "Label1", "请选择和输入特殊设置的的相关信息");
        // The tab widget, the two list edits and the two number edits start with no text.
        row("特权设置", "SSTab1", {});
        row("特权设置", "Label6", "请选择抽中模式");
        // The mode selector starts on its first item. Item 1, the other mode, is checked in
        // privilegedOpensOnTheExclusionTab.
        row("特权设置", "czms", "顺序抽选");
        row("特权设置", "cxmd", {});
        row("特权设置", "Label5", "说明：");
        row("特权设置", "Label4", hint);
        row("特权设置", "czmddr", "导 入");
        row("特权设置", "pcmd", {});
        row("特权设置", "Label3", "说明：");
        row("特权设置", "Label2", hint);
        row("特权设置", "pcmddr", "导 入");
        row("特权设置", "确定", "确  定");
        row("特权设置", "关闭", "关 闭");
        row("特权设置", "lx", "联系作者");
        row("导入信息", "Label1", "请选择导入工作表的相关信息");
        row("导入信息", "Label2", "请选择名单所在的工作表名称");
        row("导入信息", "bm", "请选择工作表名称");
        row("导入信息", "Label4", "名单信息从工作表第几列开始");
        row("导入信息", "lh", {});
        row("导入信息", "Label3", "开始的行数");
        row("导入信息", "hh", {});
        row("导入信息", "Label5", "说明：");
        row("导入信息", "Label6", "1.名单信息开始列包括组别列");
        row("导入信息", "Label7", "2.开始行数从名单行开始，不包括标题行");
        row("导入信息", "qd", "确 定");
        row("导入信息", "gb", "关 闭");
    }
    // Each control stands where the design puts it: relative to the window, or for the controls
    // of a tab, relative to the tab control.
    void controls()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, text);
        std::unique_ptr<QWidget> w(make(window));
        // The window is shown before positions are read, so the geometry compared is that of the
        // displayed window.
        w->show();
        auto* c = w->findChild<QWidget*>(control);
        QVERIFY(c);
        QCOMPARE(textOf(c), text);
        const QRect designed = Design::designed(designOf(window), control);
        // A non-empty designed rectangle shows the control is named in the design for this window.
        QVERIFY(!designed.isEmpty());
        auto* tab = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        // A control inside the tab widget, other than the tab widget itself, is measured from the
        // tab control. Every other control is measured from the window.
        QWidget* frame = tab && tab != c && tab->isAncestorOf(c) ? static_cast<QWidget*>(tab) : w.get();
        QCOMPARE(QRect(c->mapTo(frame, QPoint(0, 0)), c->size()), designed);
        // Controls on the tab page that isn't current are hidden, yet they still pass because they
        // lie inside the tab widget.
        QVERIFY(c->isVisibleTo(w.get()) || tab->isAncestorOf(c));
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::newRow("提示 title") << "提示"
                                    << "Label1" << 21.75 << true;
        QTest::newRow("提示 lines") << "提示"
                                    << "Label2" << 21.75 << false;
        QTest::newRow("提示 button") << "提示"
                                     << "close" << 21.75 << false;
        QTest::newRow("特权设置 title") << "特权设置"
                                        << "Label1" << 24.0 << false;
    }
    void fonts()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(double, points);
        QFETCH(bool, bold);
        std::unique_ptr<QWidget> w(make(window));
        // Fonts are read from the unshown window, straight from the settings the window's
        // constructor applied.
        const QFont f = w->findChild<QWidget*>(control)->font();
        QCOMPARE(f.family(), QStringLiteral("楷体"));
        QCOMPARE(f.pointSizeF(), points);
        QCOMPARE(f.bold(), bold);
    }

    void privilegedOpensOnTheExclusionTab()
    {
        PrivilegedWindow w(env->shell->context());
        QCOMPARE(w.listTabs->count(), 2);
        QCOMPARE(w.listTabs->tabText(0), QStringLiteral("抽选名单"));
        QCOMPARE(w.listTabs->tabText(1), QStringLiteral("排除名单"));
        // The window opens on index 1, the second tab, whose page holds the exclusion list edit.
        // The preset list edit lives on the first tab's page.
        QCOMPARE(w.listTabs->currentIndex(), 1);
        QVERIFY(w.listTabs->widget(0)->isAncestorOf(w.presetListEdit));
        QVERIFY(w.listTabs->widget(1)->isAncestorOf(w.excludeListEdit));
        QCOMPARE(w.presetModeSelector->count(), 2);
        QCOMPARE(w.presetModeSelector->itemText(1), QStringLiteral("随机抽选"));
        QCOMPARE(w.presetNoteLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(w.presetListEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void promptClosesAndComesBackFresh()
    {
        env->shell->bringUp(WindowKey::Prompt);
        QWidget* first = env->shell->findWindow(WindowKey::Prompt);
        // A second bringUp while the prompt is open reuses the same window instead of making
        // another.
        env->shell->bringUp(WindowKey::Prompt);
        QCOMPARE(env->shell->findWindow(WindowKey::Prompt), first);
        first->findChild<QAbstractButton*>(QStringLiteral("close"))->click();
        QVERIFY(!first->isVisible());
        // The close button only hides the window. Once the deferred delete runs, the shell no
        // longer finds it, and the next bringUp shows a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!env->shell->findWindow(WindowKey::Prompt));
        env->shell->bringUp(WindowKey::Prompt);
        QVERIFY(env->shell->findWindow(WindowKey::Prompt)->isVisible());
        QCOMPARE(env->desktop.messages.size(), 0);
    }
};

QTEST_MAIN(TestNameWindows)
#include "tst_namewindows.moc"
