#pragma once

#include "fakespreadsheet.h"
#include "gui/main/mainwindow.h"
#include "gui/spreadsheet/binding.h"
#include "mainwindowsteps.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// One program with the fake spreadsheet application installed as the only one, the main window
// shown, and the start-up detection done (its calls are not in the log).
struct NameDataWorld
{
    NameDataWorld()
    {
        SpreadsheetBinding& binding = env.shell->spreadsheet();
        binding.clearProgIds();
        binding.registerProgId(QStringLiteral("ET.Application"), sheets.factory());
        binding.DetectSpreadsheetApp();
        binding.releaseSpreadsheetApp();
        sheets.log.clear();
        main = env.shell->showMain();
    }

    Shell& shell() { return *env.shell; }
    DrawState& state() { return env.shell->drawState(); }
    FakeDesktop& desktop() { return env.desktop; }

    QStringList groupItems() const { return MainSteps::items(main->groupSelector); }

    // The user picks item k of the group selector.
    void pick(int k)
    {
        main->groupSelector->setCurrentIndex(k);
        main->onGroupPicked();
    }

    void draw() { MainSteps::drawOnce(main); }

    // Lets windows closed by their handlers go.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The visible top-level windows other than the main window.
    static QStringList strayWindows()
    {
        settle();
        QStringList out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() != QStringLiteral("main"))
                out << (w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className())
                                                  : w->objectName());
        return out;
    }

    // Declared first so that an application the shell still holds goes before its files.
    FakeSpreadsheet sheets;
    TestEnv env;
    MainWindow* main = nullptr;
};
