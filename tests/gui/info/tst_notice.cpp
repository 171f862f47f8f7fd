/*
 * Tests the notice window. It is brought up through the shell, then driven by firing its tickers
 * directly rather than waiting on real time, by real mouse clicks on its arrows, and by emitting
 * click signals on its labels. Each test gets a fresh TestEnv from init() and hands it to
 * finishWindowTest() in cleanup(). Which picture shows is read through visiblePicture(), fading
 * through alpha(), and the program's end and opened pages through the fake desktop's counters and
 * its thrown ExitCalled.
 */
#include "gui/info/contactinfo.h"
#include "gui/info/noticewindow.h"
#include "gui/ticker.h"
#include "testenv.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

class TestNotice : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    // Brings the window up under WindowKey::Notice and looks it up by the same key. The cast gives
    // null if the found window is no NoticeWindow, which the first test checks.
    NoticeWindow* showNotice()
    {
        env->shell->bringUp(WindowKey::Notice);
        return qobject_cast<NoticeWindow*>(env->shell->findWindow(WindowKey::Notice));
    }
    // Returns 1 to 3 for the single shown picture. With none or several shown it returns the
    // negated count (0, -2 or -3), which never equals an expected 1 to 3, so the comparison fails
    // with the count in its message.
    static int visiblePicture(const NoticeWindow* w)
    {
        const int shown =
            int(!w->picture1->isHidden()) + int(!w->picture2->isHidden()) + int(!w->picture3->isHidden());
        if (shown != 1)
            return -shown; // exactly one picture shows at a time
        return !w->picture1->isHidden() ? 1 : !w->picture2->isHidden() ? 2 : 3;
    }
    // Fires the ticker synchronously, once per step. Zero times fires nothing, so a row with 0
    // checks the state right after showing.
    static void tick(Ticker* t, int times)
    {
        for (int i = 0; i < times; ++i)
            t->fire();
    }
    // Scales opacity 0.0–1.0 to 0–255 and rounds, e.g. 0.96 × 255 = 244.8 → 245.
    static int alpha(const QWidget* w) { return qRound(w->windowOpacity() * 255); }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { finishWindowTest(env); }

    void appearsInTheLowerRightCornerOfTheWorkArea()
    {
        NoticeWindow* w = showNotice();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->size(), QSize(397, 239));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The frame's corner, not the client's, meets the corner of the available geometry, which
        // leaves out areas such as a taskbar.
        QCOMPARE(w->frameGeometry().bottomRight(), area.bottomRight());
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(visiblePicture(w), 1);
        // Each picture is one pixel narrower and shorter than the 397 × 239 window.
        for (QLabel* picture : {w->picture1, w->picture2, w->picture3})
            QCOMPARE(picture->geometry(), QRect(0, 0, 396, 238));
        QCOMPARE(w->revealTicker->interval(), 10);
        QVERIFY(w->revealTicker->isRunning());
        QCOMPARE(w->rotationTicker->interval(), 1000);
        QVERIFY(w->rotationTicker->isRunning());
    }

    void showingTwiceGivesOneWindow()
    {
        NoticeWindow* w = showNotice();
        QCOMPARE(showNotice(), w);
        // No parent makes it a top-level, so counting top-level widgets by object name shows that
        // the second call made no other window.
        QCOMPARE(w->parent(), nullptr);
        const QWidgetList all = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(all.cbegin(), all.cend(),
                               [](const QWidget* t) { return t->objectName() == QStringLiteral("弹窗"); }),
                 1);
    }

    // The window rises from its bottom edge, 10 rows every tick; 24 ticks show all of it.
    void reveal_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("stillRevealing");
        QTest::newRow("at load: the bottom row only") << 0 << 238 << true;
        QTest::newRow("one tick") << 1 << 228 << true;
        QTest::newRow("half way") << 12 << 118 << true;
        QTest::newRow("last partial band") << 23 << 8 << true;
        QTest::newRow("24 ticks: all of it") << 24 << 0 << false;
    }
    void reveal()
    {
        QFETCH(int, ticks);
        QFETCH(int, top);
        QFETCH(bool, stillRevealing);
        NoticeWindow* w = showNotice();
        tick(w->revealTicker, ticks);
        // The mask keeps rows from top to the bottom edge. After one tick top is 228 and the
        // height is 239 − 228 = 11. The 24th tick would give 238 − 240 = −2, and the data expects
        // 0 instead.
        QCOMPARE(w->mask(), QRegion(0, top, 397, 239 - top));
        // The ticker is switched off once the whole window shows.
        QCOMPARE(w->revealTicker->isEnabled(), stillRevealing);
    }

    // Each step paints the band it uncovers.
    void revealPaintsTheNewBand()
    {
        NoticeWindow* w = showNotice();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Flushes paints from showing, so the spy sees only what the tick causes.
        QCoreApplication::processEvents();
        struct PaintSpy : QObject
        {
            QRegion painted;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    painted += static_cast<QPaintEvent*>(e)->region();
                // Returning false lets the picture paint as usual; the spy only records regions.
                return false;
            }
        } spy;
        w->picture1->installEventFilter(&spy);
        w->revealTicker->fire();
        // Forces the pending update to be delivered now, rather than at some later event-loop
        // turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
        // Picture1 sits at (0, 0), so the band uncovered by the first tick, rows 228 to 237, is
        // the same in its coordinates.
        QVERIFY(spy.painted.contains(QRect(0, 228, 396, 10)));
    }

    // Each rotation tick is one second. Picture 1 holds from 0 to 9 s, shown again by the step at
    // 5 s; after that each picture holds 5 s in turn: 2 at 10 s, 3 at 15 s, 1 at 20 s.
    void rotation_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("picture");
        QTest::newRow("start") << 0 << 1;
        QTest::newRow("4 s") << 4 << 1;
        QTest::newRow("5 s: picture 1 again") << 5 << 1;
        QTest::newRow("9 s") << 9 << 1;
        QTest::newRow("10 s") << 10 << 2;
        QTest::newRow("14 s") << 14 << 2;
        QTest::newRow("15 s") << 15 << 3;
        QTest::newRow("19 s") << 19 << 3;
        QTest::newRow("20 s") << 20 << 1;
        QTest::newRow("25 s") << 25 << 2;
        QTest::newRow("30 s") << 30 << 3;
        QTest::newRow("35 s") << 35 << 1;
    }
    void rotation()
    {
        QFETCH(int, seconds);
        QFETCH(int, picture);
        NoticeWindow* w = showNotice();
        tick(w->rotationTicker, seconds);
        QCOMPARE(visiblePicture(w), picture);
    }

    // Clicks on the arrows, each a real mouse click; the rotation goes on in its own order.
    void arrows_data()
    {
        QTest::addColumn<int>("secondsBefore");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("secondsAfter");
        QTest::addColumn<int>("picture");
        QTest::newRow("1 >") << 0 << ">" << 0 << 2;
        QTest::newRow("1 > >") << 0 << ">>" << 0 << 3;
        QTest::newRow("1 > > >: round to 1") << 0 << ">>>" << 0 << 1;
        QTest::newRow("1 <") << 0 << "<" << 0 << 3;
        QTest::newRow("1 < <") << 0 << "<<" << 0 << 2;
        QTest::newRow("1 < < <: round to 1") << 0 << "<<<" << 0 << 1;
        // At 15 s picture 3 shows, and > wraps round to 1.
        QTest::newRow("3 >") << 15 << ">" << 0 << 1;
        QTest::newRow("3 <") << 15 << "<" << 0 << 2;
        QTest::newRow("2 <") << 10 << "<" << 0 << 1;
        QTest::newRow("arrows keep the rotation's order") << 0 << ">>" << 5 << 1;
        // The rotation's step sets its own picture whatever the arrows showed. Here > at 3 s shows
        // 2, yet the step at 5 s brings 1.
        QTest::newRow("arrows keep the rotation's count") << 3 << ">" << 2 << 1;
        QTest::newRow("back at 1, the rotation brings 3") << 10 << "<" << 5 << 3;
    }
    void arrows()
    {
        QFETCH(int, secondsBefore);
        QFETCH(QString, clicks);
        QFETCH(int, secondsAfter);
        QFETCH(int, picture);
        NoticeWindow* w = showNotice();
        tick(w->rotationTicker, secondsBefore);
        for (QChar c : clicks)
            QTest::mouseClick(c == u'>' ? w->nextArrow : w->previousArrow, Qt::LeftButton);
        tick(w->rotationTicker, secondsAfter);
        QCOMPARE(visiblePicture(w), picture);
        // Arrow clicks open no page and do not end the program.
        QVERIFY(env->desktop.openedUrls.isEmpty());
        QCOMPARE(env->desktop.exitCalls, 0);
    }

    void arrowLabels()
    {
        NoticeWindow* w = showNotice();
        QCOMPARE(w->closeMark->text(), QStringLiteral("X"));
        QCOMPARE(w->nextArrow->text(), QStringLiteral(">"));
        QCOMPARE(w->previousArrow->text(), QStringLiteral("<"));
        // Completes the reveal first, so the whole window is in view when childAt is asked.
        tick(w->revealTicker, 24);
        // The labels lie over the pictures, so a click on them never reaches a picture.
        for (QLabel* label : {w->closeMark, w->nextArrow, w->previousArrow})
            QCOMPARE(w->childAt(label->geometry().center()), label);
    }

    // A press on one place and a release elsewhere is no click.
    void dragOffAnArrowIsNoClick()
    {
        NoticeWindow* w = showNotice();
        QTest::mousePress(w->nextArrow, Qt::LeftButton);
        // The release lies 30 pixels left of the arrow, outside it.
        QTest::mouseRelease(w->nextArrow, Qt::LeftButton, {}, QPoint(-30, 5));
        QCOMPARE(visiblePicture(w), 1);
    }

    // A click on the picture in view opens its page and ends the program at once, without fading;
    // a page that cannot be opened ends it as well.
    void pictureClick_data()
    {
        QTest::addColumn<int>("arrowClicks");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("page");
        QTest::newRow("picture 1") << 0 << true << 1;
        QTest::newRow("picture 2") << 1 << true << 2;
        QTest::newRow("picture 3") << 2 << true << 3;
        QTest::newRow("picture 2, the page does not open") << 1 << false << 2;
    }
    void pictureClick()
    {
        QFETCH(int, arrowClicks);
        QFETCH(bool, opens);
        QFETCH(int, page);
        // Set before showing, so the fake desktop answers the page-open request with it.
        env->desktop.openUrlResult = opens;
        NoticeWindow* w = showNotice();
        tick(w->revealTicker, 24); // only the part in view takes clicks
        for (int i = 0; i < arrowClicks; ++i)
            QTest::mouseClick(w->nextArrow, Qt::LeftButton);
        // The window's centre lies on a picture and not on any label. The cast yields null if
        // something else is found there, which QVERIFY rejects.
        auto* picture = qobject_cast<ClickLabel*>(w->childAt(w->rect().center()));
        QVERIFY(picture);
        QCOMPARE(picture->objectName(), QStringLiteral("Image%1").arg(page));
        bool ended = false;
        try {
            // Emitted directly because ending the program surfaces as a thrown ExitCalled;
            // catching it proves the end came, with code 0.
            Q_EMIT picture->clicked();
        } catch (const FakeDesktop::ExitCalled& e) {
            ended = true;
            QCOMPARE(e.code, 0);
        }
        QVERIFY(ended);
        QCOMPARE(env->desktop.openedUrls, QList<QUrl>{ContactInfo::noticePage(page)});
        QCOMPARE(env->desktop.exitCalls, 1);
        // Full opacity and a disabled fade ticker show that no fade began.
        QCOMPARE(alpha(w), 255);
        QVERIFY(!env->desktop.ticker(QStringLiteral("fadeTimer"))->isEnabled());
    }

    void closeBoxEndsAtOnce()
    {
        NoticeWindow* w = showNotice();
        bool ended = false;
        try {
            Q_EMIT w->closeMark->clicked();
        } catch (const FakeDesktop::ExitCalled&) {
            ended = true;
        }
        QVERIFY(ended);
        QVERIFY(env->desktop.openedUrls.isEmpty());
        QCOMPARE(env->desktop.exitCalls, 1);
        QCOMPARE(alpha(w), 255);
        QVERIFY(!env->desktop.ticker(QStringLiteral("fadeTimer"))->isEnabled());
    }

    // Any other close fades the window out in 25 steps of 10 ms and then closes it; the close
    // returns at once, so the desktop keeps running while the window fades.
    void fadeOut()
    {
        // QPointer turns null once the window is deleted, which the end of the test relies on.
        QPointer<NoticeWindow> w = showNotice();
        tick(w->revealTicker, 5); // still rising: the fade does not wait for the reveal
        // close() returns false, refusing the close while the fade runs, so the window stays up.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        Ticker* fade = env->desktop.ticker(QStringLiteral("fadeTimer"));
        QVERIFY(fade);
        QCOMPARE(fade->interval(), 10);
        QVERIFY(fade->isRunning());

        QList<int> alphas{alpha(w)};
        for (int step = 2; step <= 25; ++step) {
            if (step == 10)
                QVERIFY(!w->close()); // a second close neither restarts nor hurries the fade
            fade->fire();
            alphas << alpha(w);
        }
        QList<int> expected;
        for (int a = 255; a >= 10; a -= 10)
            expected << a;
        // The start value plus 24 fires, each 10 lower, give 25 values: 255, 245, … 15.
        QCOMPARE(alphas, expected);
        QVERIFY(w && w->isVisible());

        // The 25th fire closes the window; it is only deleted once the deferred deletes are
        // delivered on the next line.
        fade->fire(); // the pause after the last step
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(!env->shell->findWindow(WindowKey::Notice));
        QCOMPARE(env->desktop.exitCalls, 0);
        QVERIFY(env->desktop.openedUrls.isEmpty());
    }
};

QTEST_MAIN(TestNotice)
#include "tst_notice.moc"
