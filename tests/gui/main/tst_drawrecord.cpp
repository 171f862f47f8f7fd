// The results journal, the menu 抽签记录 (export, undo, full screen), the presenter keys and the
// names that fit, through the real main window with the desktop double.
#include "core/journal/journal.h"
#include "gui/design.h"
#include "gui/main/displaylabel.h"
#include "gui/main/mainart.h"
#include "gui/main/mainlayout.h"
#include "gui/main/mainwindow.h"
#include "gui/settings/appearance.h"
#include "gui/ticker.h"
#include "mainwindowsteps.h"
#include "namelistbook.h"
#include "testenv.h"
#include "workbook/workbook.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

namespace {

using Rows = NameRows;

const Rows kRows{{"组1", "张华"}, {"组2", "小李"}, {"组1", "王五"}, {"组2", "赵六"}, {"组1", "钱七"}};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList namesOf(const std::vector<DrawRecord>& records)
{
    QStringList names;
    for (const DrawRecord& r : records)
        names << r.name;
    return names;
}

// A program with a workbook imported through the menu.
struct Program
{
    // home: where the workbook and the journal go; the test's own folder when empty.
    explicit Program(const Rows& rows = kRows, const QString& displayFont = {}, const QString& home = {})
        : env(home.isEmpty() ? QString() : home + QStringLiteral("/journal"))
    {
        if (!displayFont.isEmpty())
            env.settings->save(QStringLiteral("showkfont"), displayFont);
        workbook =
            home.isEmpty() ? env.path(QStringLiteral("名单.xlsx")) : home + QStringLiteral("/名单.xlsx");
        if (const std::string error = writeNameList(workbook, rows); !error.empty())
            QTest::qFail(error.c_str(), __FILE__, __LINE__);
        w = env.shell->showMain();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("main window not exposed");
        env.desktop.answerFile(workbook);
        w->importAction->trigger();
    }
    ~Program() { env.desktop.verifyDone(); }

    DrawState& state() { return env.shell->drawState(); }
    Journal& journal() { return env.shell->journal(); }
    void click() { QTest::mouseClick(w->startButton, Qt::LeftButton); }
    void pick(QComboBox* box, const QString& text) { MainSteps::pick(box, text); }
    void drawAt(int p) { MainSteps::drawAt(env, w, p); }
    QStringList lines() const { return w->resultList->toPlainText().split(u'\n', Qt::SkipEmptyParts); }
    int inPlay() const
    {
        int n = 0;
        for (std::int32_t r = 1; r <= env.shell->drawState().rowCount(); ++r)
            n += env.shell->drawState().RowInPlay(r) ? 1 : 0;
        return n;
    }

    TestEnv env;
    QString workbook;
    MainWindow* w = nullptr;
};

QStringList rowsOutOfPlay(const DrawState& s)
{
    QStringList rows;
    for (std::int32_t r = 1; r <= s.rowCount(); ++r)
        if (!s.RowInPlay(r))
            rows << QString::number(r);
    return rows;
}

// The program that killedMidSession() kills: it imports into home, draws, starts one more draw
// and prints its drawn list and the rows out of play while that draw rolls, until the kill.
int drawThenWait(const QString& home, int draws)
{
    Program p(kRows, {}, home);
    for (int i = 0; i < draws; ++i)
        p.drawAt(i % 2 + 1);
    p.click();
    const QByteArray report =
        (p.lines().join(u'|') + u'\n' + rowsOutOfPlay(p.state()).join(u',') + u'\n').toUtf8();
    std::fwrite(report.constData(), 1, static_cast<std::size_t>(report.size()), stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

const char* const kDrawThenWait = "--draw-then-wait";

} // namespace

class TestDrawRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Appearance::registerFontSubstitutes(); }
    void cleanup() { verifyNoWindowOpen(); }

    // The result's line is in the journal file, synced, before the display or the list shows it.
    void journalLineBeforeResultShows()
    {
        Program p;
        QStringList seen;
        auto look = [&] { seen << QString::fromUtf8(fileBytes(p.journal().sessionPath())); };
        connect(p.w->resultList, &QPlainTextEdit::textChanged, this, look);
        p.drawAt(2);
        QCOMPARE(p.lines(), QStringList{"组2:小李"});
        QVERIFY(!seen.isEmpty());
        QVERIFY2(seen.first().contains(QStringLiteral("\"name\":\"小李\"")), qPrintable(seen.first()));
        const journalformat::Reading r = journalformat::read(fileBytes(p.journal().sessionPath()));
        QCOMPARE(r.verdict, journalformat::Verdict::Sound);
        QCOMPARE(r.session.workbook, p.workbook);
        QCOMPARE(r.session.results.size(), std::size_t(1));
        const DrawRecord& d = r.session.results[0];
        QCOMPARE(d.selection, QStringLiteral("全部"));
        QCOMPARE(d.group, QStringLiteral("组2"));
        QCOMPARE(d.row, 2);
        QCOMPARE(d.time, p.env.desktop.time);
        // Nothing says whether a result came from a preset: the line has these keys and no others.
        const QByteArray line = fileBytes(p.journal().sessionPath()).split('\n').at(1);
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        QCOMPARE(o.keys(), (QStringList{"group", "name", "noRepeat", "row", "selection", "t", "time"}));
    }

    // An import and a reload begin a new session; the program's normal end closes it.
    void sessions()
    {
        auto p = std::make_unique<Program>();
        p->drawAt(1);
        const QString first = p->journal().sessionPath();
        p->w->resetButton->click();
        QVERIFY(p->journal().results().empty());
        p->drawAt(1);
        QVERIFY(p->journal().sessionPath() != first);
        QVERIFY(journalformat::read(fileBytes(first)).session.ended);
        const QString second = p->journal().sessionPath();
        QVERIFY(!journalformat::read(fileBytes(second)).session.ended);
        p->env.shell.reset(); // the program ends normally
        QVERIFY(journalformat::read(fileBytes(second)).session.ended);
    }

    void undo_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("privileged");
        QTest::newRow("whole pool, 不重复") << "全部"
                                            << "不重复" << false;
        QTest::newRow("whole pool, 重  复") << "全部"
                                            << "重  复" << false;
        QTest::newRow("group, 不重复") << "组2"
                                       << "不重复" << false;
        QTest::newRow("group, 重  复") << "组2"
                                       << "重  复" << false;
        QTest::newRow("preset, 不重复") << "全部"
                                        << "不重复" << true;
    }
    // The last result goes back into every pool it left and its line leaves the drawn list; the
    // preset order stays where it stood.
    void undo()
    {
        QFETCH(QString, group);
        QFETCH(QString, repeat);
        QFETCH(bool, privileged);
        Program p;
        p.pick(p.w->repeatSelector, repeat);
        p.pick(p.w->groupSelector, group);
        if (privileged) {
            p.state().PresetList = {{QStringLiteral("组1"), QStringLiteral("钱七")}};
            p.state().PresetCount = 1;
            p.state().PresetMode = QStringLiteral("顺序抽选");
            QTest::keyClick(p.w, Qt::Key_N);
        }
        QVERIFY(!p.w->undoAction->isEnabled()); // nothing to undo yet
        p.drawAt(1);
        p.drawAt(1);
        const QStringList two = p.lines();
        QCOMPARE(two.size(), 2);
        const int inPlay = p.inPlay();
        const std::vector<std::int32_t> counts = p.state().GroupDrawCount;
        const std::int32_t presets = p.state().PresetCount;
        QVERIFY(p.w->undoAction->isEnabled());

        p.w->undoAction->trigger();
        QCOMPARE(p.lines(), QStringList{two[0]});
        QCOMPARE(p.inPlay(), repeat == QStringLiteral("不重复") ? inPlay + 1 : inPlay);
        QCOMPARE(p.state().GroupDrawCount, counts);
        QCOMPARE(p.state().PresetCount, presets);
        QCOMPARE(namesOf(p.journal().results()).size(), 1);
        QVERIFY(fileBytes(p.journal().sessionPath()).contains("\"t\":\"undo\""));

        p.w->undoAction->trigger();
        QVERIFY(p.lines().isEmpty());
        QCOMPARE(p.inPlay(), 5);
        QVERIFY(!p.w->undoAction->isEnabled());
    }

    // Undone people are drawable again: a selection that was used up can start again.
    void undoReopensAnExhaustedSelection()
    {
        Program p({{"组1", "甲"}, {"组1", "乙"}});
        p.drawAt(1);
        p.click(); // the last name, given at once
        QVERIFY(!p.w->startButton->isEnabled());
        QCOMPARE(p.inPlay(), 0);
        p.w->undoAction->trigger();
        QVERIFY(p.w->startButton->isEnabled());
        QCOMPARE(p.inPlay(), 1);
        QCOMPARE(p.lines().size(), 1);
    }

    void undoIsDisabledWhileRolling()
    {
        Program p;
        p.drawAt(1);
        p.env.random.push(at(1, 4));
        p.env.random.push(at(1, 1));
        p.click();
        QVERIFY(!p.w->undoAction->isEnabled());
        p.w->undoAction->trigger(); // a shortcut or a stale menu cannot undo either
        QCOMPARE(p.journal().results().size(), std::size_t(1));
        p.click();
        QVERIFY(p.w->undoAction->isEnabled());
    }

    void exportResults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << QStringLiteral("结果.xlsx");
        QTest::newRow("csv") << QStringLiteral("结果.csv");
        QTest::newRow("no extension") << QStringLiteral("结果");
    }
    // The session's standing results in draw order, read back by the program's own reader.
    void exportResults()
    {
        QFETCH(QString, name);
        Program p;
        p.drawAt(1);
        p.pick(p.w->groupSelector, QStringLiteral("组2"));
        p.drawAt(2);
        p.drawAt(1);
        p.w->undoAction->trigger();
        const QString target = p.env.path(name);
        p.env.desktop.answerFile(target);
        p.w->exportAction->trigger();
        const QString written = name.contains(u'.') ? target : target + QStringLiteral(".xlsx");
        const wb::ReadResult r = wb::readWorkbook(written.toStdString());
        QVERIFY2(r.workbook, wb::describe(r).c_str());
        const wb::Sheet& s = r.workbook->sheets.at(0);
        QCOMPARE(s.lastRow(), 3);
        auto cell = [&s](int row, int column) {
            return QString::fromStdString(wb::cellText(s.cell(row, column)));
        };
        QCOMPARE(cell(1, 5), QStringLiteral("姓名"));
        QCOMPARE(cell(2, 1), QStringLiteral("1"));
        QCOMPARE(cell(2, 3) + cell(2, 4) + cell(2, 5), QStringLiteral("全部组1张华"));
        QCOMPARE(cell(3, 3) + cell(3, 4) + cell(3, 5), QStringLiteral("组2组2赵六"));
        const FakeDesktop::FileCall call = p.env.desktop.fileCalls.last();
        QVERIFY(call.save);
        QCOMPARE(QFileInfo(call.initialPath).fileName(), QStringLiteral("抽签结果-20261213-0900.xlsx"));
        QCOMPARE(QFileInfo(call.initialPath).absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }

    void exportCancelled()
    {
        Program p;
        p.drawAt(1);
        const QStringList before = QDir(p.env.dir.path()).entryList(QDir::Files);
        p.env.desktop.answerFile(QString());
        p.w->exportAction->trigger();
        QCOMPARE(p.env.desktop.messageTexts().last(), QStringLiteral("您未选择保存位置，抽签结果未导出！"));
        QCOMPARE(QDir(p.env.dir.path()).entryList(QDir::Files), before);
    }

    void fullScreen()
    {
        Program p;
        QScreen* screen = p.w->screen();
        const QSize designed = p.w->client()->size();
        QVERIFY(p.w->fullScreenAction->isCheckable());
        QCOMPARE(p.w->fullScreenAction->shortcut(), QKeySequence(Qt::Key_F11));
        p.w->fullScreenAction->trigger();
        QTRY_VERIFY(p.w->isFullScreen());
        QTRY_COMPARE(p.w->geometry(), screen->geometry());
        const QSize full = p.w->client()->size();
        // The layout follows the existing resize rules.
        QTRY_COMPARE(p.w->titleLabel->geometry(),
                     Design::pixels(MainLayout::scale(p.w->layoutRatios()[19], Design::twips(full)).twips));
        // The built-in background covers the whole client area: no bare corner.
        const QImage shot = p.w->client()->grab().toImage();
        const QImage scaled =
            MainArt::background().scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QPoint corner(full.width() - 3, full.height() - 3);
        QCOMPARE(shot.pixelColor(corner).rgb(), scaled.pixelColor(corner).rgb());

        QTest::keyClick(p.w->resultList, Qt::Key_Escape);
        QTRY_VERIFY(!p.w->isFullScreen());
        QVERIFY(!p.w->fullScreenAction->isChecked());
        QTRY_COMPARE(p.w->client()->size(), designed);
        p.w->fullScreenAction->trigger();
        QTRY_VERIFY(p.w->isFullScreen());
        p.w->fullScreenAction->trigger();
        QTRY_VERIFY(!p.w->isFullScreen());
    }

    void presenterKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("clicks");
        const QStringList controls{"开始", "清空", "重置", "zb", "zf", "cqms", "xsjg", "miao", "client"};
        const int keys[] = {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Space, Qt::Key_Return,
                            Qt::Key_Enter,    Qt::Key_Right,  Qt::Key_Down};
        for (const QString& c : controls)
            for (const int k : keys) {
                const bool text = c == QLatin1String("xsjg") || c == QLatin1String("miao");
                const bool pageKey = k == Qt::Key_PageDown || k == Qt::Key_PageUp;
                QTest::addRow("%s on %s", qPrintable(QKeySequence(k).toString()), qPrintable(c))
                    << k << c << (!text || pageKey);
            }
    }
    // Each key starts a draw, and the same key stops it, wherever the focus is; in the drawn
    // list and the seconds box Space, Enter and the arrows keep their ordinary meaning. The
    // seconds box shows in the automatic mode only, where the countdown stops the draw.
    void presenterKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, focus);
        QFETCH(bool, clicks);
        Program p;
        const bool automatic = focus == QLatin1String("miao");
        if (automatic) {
            p.pick(p.w->modeSelector, QStringLiteral("自动"));
            p.env.random.push(at(1, 3)); // stops at the first tick
        }
        p.env.random.push(at(2, 5));
        p.env.random.push(at(1, 1));
        QWidget* target = focus == QLatin1String("client")
                              ? p.w->client()
                              : p.w->client()->findChild<QWidget*>(focus, Qt::FindDirectChildrenOnly);
        QVERIFY(target && target->isVisible());
        p.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.w));
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(p.w->drawing(), clicks);
        if (!clicks) {
            QVERIFY(p.journal().results().empty());
            if (automatic && key == Qt::Key_Space)
                QCOMPARE(p.w->secondsEdit->text(), QStringLiteral("3 ")); // typed into the box
            return;
        }
        // The focus never stays on a control the start disabled, nor goes into a text box.
        QWidget* now = QApplication::focusWidget();
        QVERIFY(now);
        QVERIFY(now->isEnabled());
        if (target != p.w->resultList && target != p.w->secondsEdit)
            QVERIFY(now != p.w->resultList && now != p.w->secondsEdit);
        if (focus == QLatin1String("zb"))
            QCOMPARE(now, p.w->startButton);
        if (automatic)
            p.w->autoStopTimer->fire();
        else
            QTest::keyClick(now, Qt::Key(key));
        QVERIFY(!p.w->drawing());
        QCOMPARE(p.lines(), QStringList{"组2:小李"});
    }

    // A key that 开始 would refuse is refused the same way: nothing imported brings up 提示.
    void presenterKeyBeforeImport()
    {
        TestEnv env;
        MainWindow* w = env.shell->showMain();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::keyClick(w->groupSelector, Qt::Key_PageDown);
        QVERIFY(!w->drawing());
        QWidget* prompt = env.shell->findWindow(WindowKey::Prompt);
        QVERIFY(prompt && prompt->isVisible());
        prompt->close();
    }

    void longNamesFit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("points");
        for (const int length : {20, 40})
            for (const int points : {60, 80})
                QTest::addRow("%d characters at %d pt", length, points) << length << points;
    }
    void longNamesFit()
    {
        QFETCH(int, length);
        QFETCH(int, points);
        QString name;
        while (name.size() < length)
            name += QStringLiteral("阿卜杜热合曼买买提");
        name.truncate(length);
        Program p({{"组1", "张华"}, {"组2", name}}, QStringLiteral("楷体,常规,%1,0").arg(points));
        p.drawAt(2);
        auto* display = qobject_cast<DisplayLabel*>(p.w->nameDisplay);
        QVERIFY(display);
        QCOMPARE(display->text(), name);                        // the text stays the name
        QCOMPARE(display->font().pointSizeF(), double(points)); // and the set size stays set
        const NameFit fit = display->shownAs();
        QVERIFY(fit.points < points);
        QFont shown = display->font();
        shown.setPointSizeF(fit.points);
        const QRectF box = display->contentsRect();
        const QRectF used = QFontMetricsF(shown, display).boundingRect(box, Qt::AlignCenter, fit.text);
        QVERIFY2(box.contains(used), qPrintable(QStringLiteral("%1 pt").arg(fit.points)));
        QCOMPARE(QString(fit.text).remove(u'\n'), name);

        p.drawAt(1); // a short name at the set size
        QCOMPARE(display->shownAs(), (NameFit{double(points), QStringLiteral("张华")}));
    }

    void resumeAfterAbnormalEnd_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("是") << true;
        QTest::newRow("否") << false;
    }
    // A journal left open by a program that was killed: the next start asks once, after the main
    // window shows. 是 imports the same workbook, keeps the people drawn under 不重复 out of play
    // and refills the drawn list; 否 closes that session for good.
    void resumeAfterAbnormalEnd()
    {
        QFETCH(bool, yes);
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("journal"));
        const QString workbook = data.filePath(QStringLiteral("名单.xlsx"));
        QVERIFY(writeNameList(workbook, kRows).empty());
        QString path;
        auto env = std::make_unique<TestEnv>(folder);
        const QDateTime t0(QDate(2026, 12, 12), QTime(20, 0, 0));
        {
            Journal left(folder);
            left.beginSession(workbook, t0);
            left.record({t0, QStringLiteral("全部"), QStringLiteral("组2"), QStringLiteral("小李"), 2, true});
            left.record({t0, QStringLiteral("组1"), QStringLiteral("组1"), QStringLiteral("钱七"), 5, true});
            left.record(
                {t0, QStringLiteral("全部"), QStringLiteral("组1"), QStringLiteral("张华"), 1, false});
            left.record({t0, QStringLiteral("全部"), QStringLiteral("组2"), QStringLiteral("赵六"), 4, true});
            left.undo(t0);
            path = left.sessionPath();
        } // killed: no end line
        env->desktop.answerQuestion(yes);
        env->shell->startUp();
        MainWindow* w = env->shell->mainWindow();
        QVERIFY(w && w->isVisible());
        QTRY_COMPARE(env->desktop.questions.size(), 1);
        QCOMPARE(env->desktop.questions[0], QStringLiteral("上次抽签未正常结束（已抽中 3 人），是否恢复？"));
        DrawState& s = env->shell->drawState();
        if (yes) {
            QTRY_COMPARE(w->resultList->toPlainText(), QStringLiteral("组2:小李\n组1:钱七\n组1:张华"));
            QCOMPARE(s.WorkbookPath, workbook);
            QVERIFY(!s.RowInPlay(2) && !s.RowInPlay(5));
            QVERIFY(s.RowInPlay(1) && s.RowInPlay(3) && s.RowInPlay(4));
            QCOMPARE(s.PoolRemaining, 3);
            QVERIFY(w->startButton->isEnabled());
            QVERIFY(w->undoAction->isEnabled());
            QCOMPARE(env->shell->journal().sessionPath(), path);
        } else {
            QVERIFY(w->resultList->toPlainText().isEmpty());
            QVERIFY(s.WorkbookPath.isEmpty());
            QVERIFY(journalformat::read(fileBytes(path)).session.ended);
        }
        finishWindowTest(env);

        // Asked once: the next start finds nothing to resume (是 continued the session, and the
        // normal end closed it; 否 closed it at once).
        auto again = std::make_unique<TestEnv>(folder);
        again->shell->startUp();
        QTest::qWait(50);
        QVERIFY(again->desktop.questions.isEmpty());
        finishWindowTest(again);
    }

    // A real kill in the middle of a session, a draw rolling: the next start asks, and 是 brings
    // back the same drawn list with the same people out of play. The killed process leaves its
    // lock file behind, which must not keep the session from being taken up.
    void killedMidSession()
    {
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* temp : {"TMPDIR", "TMP", "TEMP"}) // what the killed program leaves stays in home
            environment.insert(QString::fromLatin1(temp), home.path());
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(kDrawThenWait), home.path(), QStringLiteral("3")});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QStringList report;
        while (report.size() < 2 && program.waitForReadyRead(60000))
            while (program.canReadLine())
                report << QString::fromUtf8(program.readLine()).trimmed();
        QCOMPARE(report.size(), 2);
        program.kill();
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        const QStringList drawn = report[0].split(u'|');
        QCOMPARE(drawn.size(), 3);
        const QDir journal(home.filePath(QStringLiteral("journal")));
        QCOMPARE(journal.entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden).size(), 1);

        auto env = std::make_unique<TestEnv>(home.filePath(QStringLiteral("journal")));
        env->desktop.answerQuestion(true);
        env->shell->startUp();
        QTRY_COMPARE(env->desktop.questions.size(), 1);
        QCOMPARE(env->desktop.questions[0], QStringLiteral("上次抽签未正常结束（已抽中 3 人），是否恢复？"));
        MainWindow* w = env->shell->mainWindow();
        QTRY_COMPARE(w->resultList->toPlainText().split(u'\n', Qt::SkipEmptyParts), drawn);
        QCOMPARE(rowsOutOfPlay(env->shell->drawState()).join(u','), report[1]);
        QVERIFY(w->startButton->isEnabled());
        finishWindowTest(env);
    }

    // A damaged journal never stops the start: it is set aside with a message naming it.
    void damagedJournalAtStart()
    {
        auto env = std::make_unique<TestEnv>();
        const QString folder = env->shell->journal().folder();
        QVERIFY(QDir().mkpath(folder));
        const QString bad = QDir(folder).filePath(QStringLiteral("20261212-200000.jsonl"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\x01garbage\n{\"t\":\n");
        f.close();
        env->shell->startUp();
        QTRY_VERIFY(!env->desktop.messages.isEmpty());
        QVERIFY(env->desktop.messageTexts().last().contains(QDir::toNativeSeparators(bad)));
        QVERIFY(env->shell->mainWindow()->isVisible());
        QVERIFY(QFile::exists(bad + QStringLiteral(".damaged")));
        finishWindowTest(env);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String(kDrawThenWait))
        return drawThenWait(args[2], args[3].toInt());
    TestDrawRecord test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drawrecord.moc"
