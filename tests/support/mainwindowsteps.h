#pragma once

#include "gui/main/mainwindow.h"
#include "gui/spreadsheet/binding.h"
#include "gui/ticker.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

// The program and its main window, for a test class that builds both afresh for each test
// function: start() in init(), finish() in cleanup().
struct MainWindowFixture
{
    std::unique_ptr<TestEnv> env;
    MainWindow* main = nullptr;

    Shell& shell() { return *env->shell; }
    DrawState& state() { return env->shell->drawState(); }

    // As at start-up: the spreadsheet detection done and the main window shown; its messages are
    // not the test's.
    void start()
    {
        env = std::make_unique<TestEnv>();
        shell().spreadsheet().DetectSpreadsheetApp();
        main = shell().showMain();
        env->desktop.messages.clear();
    }
    // Every queued desktop answer was used and no window but the main window is left shown.
    void finish()
    {
        env->desktop.verifyDone();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList stray;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != main)
                stray << w->objectName();
        QCOMPARE(stray, QStringList{});
        env.reset();
    }
};

// What the window tests do to the main window, as a user does it.
namespace MainSteps {

// A manual draw: 开 始, one roll step, 停 止.
inline void drawOnce(MainWindow* main)
{
    main->startButton->click();
    if (Ticker* roll = main->rollTicker(); roll && roll->isEnabled())
        roll->fire();
    main->startButton->click();
}

// One manual draw, clicked with the mouse: the start picks whole-pool row p (or group position p
// when the group selector names a group), then stops.
inline void drawAt(TestEnv& env, MainWindow* main, int p)
{
    const DrawState& state = env.shell->drawState();
    const int k = main->groupSelector->currentIndex();
    env.random.push(
        at(p, k >= 1 ? state.GroupRemaining[static_cast<std::size_t>(k - 1)] : state.PoolRemaining));
    if (k < 1)
        env.random.push(at(1, std::max(state.PresetCount, 1)));
    QTest::mouseClick(main->startButton, Qt::LeftButton);
    QTest::mouseClick(main->startButton, Qt::LeftButton);
}

// The user picks the item that reads text.
inline void pick(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

inline QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace MainSteps
