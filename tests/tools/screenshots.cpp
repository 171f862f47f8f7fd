// Takes the pictures of the user guide (docs/*.png): the main window during and after a draw, the
// settings window and the privileged settings. It runs the real windows headless with the
// desktop double and a temporary settings file, imports a small name list through the menu as a
// user would, and fires the roll by hand. Run it through scripts/screenshots.sh.
#include "gui/main/mainwindow.h"
#include "gui/names/privilegedwindow.h"
#include "gui/qtdesktop.h"
#include "gui/settings/appearance.h"
#include "gui/shell/application.h"
#include "gui/spreadsheet/binding.h"
#include "gui/ticker.h"
#include "namelistbook.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

// A class of eighteen in three groups, as a teacher would fill the template.
const NameRows kRows = {
    {"第一组", "张伟"}, {"第一组", "王芳"}, {"第一组", "李娜"}, {"第一组", "刘洋"}, {"第一组", "陈静"},
    {"第一组", "杨帆"}, {"第二组", "赵磊"}, {"第二组", "黄敏"}, {"第二组", "周杰"}, {"第二组", "吴昊"},
    {"第二组", "徐丽"}, {"第二组", "孙浩"}, {"第三组", "马超"}, {"第三组", "朱琳"}, {"第三组", "胡军"},
    {"第三组", "郭涛"}, {"第三组", "何欢"}, {"第三组", "林峰"},
};

[[noreturn]] void die(const QString& why)
{
    std::fprintf(stderr, "screenshots: %s\n", qPrintable(why));
    std::exit(1);
}

// Lets the window settle (show, layout, paint) before it is grabbed.
void settle(QWidget* w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        die(QStringLiteral("window %1 was not exposed").arg(w->objectName()));
    QCoreApplication::processEvents();
}

void save(QWidget* w, const QString& file)
{
    settle(w);
    const QPixmap shot = w->grab();
    if (shot.isNull() || !shot.save(file, "PNG"))
        die(QStringLiteral("cannot save %1").arg(file));
    std::printf("%s %dx%d\n", qPrintable(file), shot.width(), shot.height());
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        die(QStringLiteral("usage: cqcx_screenshots <output folder>"));
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists())
        die(QStringLiteral("no folder %1").arg(out.path()));
    // As the program sets itself up: the same faces and Qt's own texts in Chinese.
    prepareApplication(app);

    TestEnv env;
    // A fixed sequence in place of the time-seeded generator, so the pictures come out the same
    // at every run.
    unsigned seed = 20261213;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        env.random.push(static_cast<float>((seed >> 8) & 0xFFFF) / 65536.0f);
    }
    env.settings->save(QStringLiteral("cxmd"), QStringLiteral("第一组:王芳,第三组:朱琳,第二组:周杰"));
    env.settings->save(QStringLiteral("pcmd"), QStringLiteral("第二组:孙浩"));
    env.settings->save(QStringLiteral("czms"), QStringLiteral("顺序抽选"));

    env.shell->spreadsheet().DetectSpreadsheetApp();
    MainWindow* main = env.shell->showMain();
    settle(main);

    const QString book = env.path(QStringLiteral("名单.xlsx"));
    if (const std::string error = writeNameList(book, kRows); !error.empty())
        die(QStringLiteral("cannot write %1: %2").arg(book, QString::fromStdString(error)));
    env.desktop.answerFile(book);
    main->importAction->trigger();
    if (!env.desktop.messages.isEmpty())
        die(QStringLiteral("the import said: %1").arg(env.desktop.messageTexts().join(" / ")));
    if (env.shell->drawState().PoolRemaining != static_cast<int>(kRows.size()))
        die(QStringLiteral("the import read %1 names").arg(env.shell->drawState().PoolRemaining));

    // Five names drawn by hand from the whole list, without repeats.
    auto click = [main] { QTest::mouseClick(main->startButton, Qt::LeftButton); };
    auto roll = [main](int steps) {
        for (int i = 0; i < steps; ++i)
            main->rollTicker()->fire();
    };
    for (int i = 0; i < 5; ++i) {
        click();
        roll(7);
        click();
    }
    // The sixth draw while it rolls, then stopped.
    click();
    roll(11);
    if (!main->drawing())
        die(QStringLiteral("the draw does not roll"));
    save(main, out.filePath(QStringLiteral("main-drawing.png")));
    click();
    if (main->drawing() || main->resultList->toPlainText().count(u'\n') != 5)
        die(QStringLiteral("the draws did not give six lines: %1").arg(main->resultList->toPlainText()));
    save(main, out.filePath(QStringLiteral("main-drawn.png")));
    std::printf("drawn: %s\n",
                qPrintable(main->resultList->toPlainText().replace(u'\n', QStringLiteral(", "))));

    // The same in full screen, as on a projector: the background covers the whole screen.
    main->fullScreenAction->trigger();
    settle(main);
    if (!main->isFullScreen())
        die(QStringLiteral("the main window did not go full screen"));
    save(main, out.filePath(QStringLiteral("main-fullscreen.png")));
    main->fullScreenAction->trigger();
    settle(main);

    main->settingsAction->trigger();
    QWidget* settings = env.shell->findWindow(WindowKey::Settings);
    if (!settings)
        die(QStringLiteral("the settings window did not open"));
    save(settings, out.filePath(QStringLiteral("settings.png")));
    // The title row's font button: the picker opens at that row's font, with Qt's own texts in
    // Chinese. The desktop double records the starting font; the real picker is shown with it
    // as the program's desktop shows it.
    env.desktop.answerFont(std::nullopt);
    settings->findChild<QPushButton*>(QStringLiteral("btsz"))->click();
    if (env.desktop.fontInitials.size() != 1)
        die(QStringLiteral("the font button did not ask for a font"));
    QFontDialog picker(QtDesktop::pickerStart(env.desktop.fontInitials.front()));
    picker.setOption(QFontDialog::DontUseNativeDialog);
    save(&picker, out.filePath(QStringLiteral("fontpicker.png")));
    picker.close();
    settings->close();

    env.shell->bringUp(WindowKey::Privileged);
    auto* privileged = qobject_cast<PrivilegedWindow*>(env.shell->findWindow(WindowKey::Privileged));
    if (!privileged)
        die(QStringLiteral("the privileged settings did not open"));
    settle(privileged);
    privileged->listTabs->setCurrentIndex(0); // 抽选名单: the preset list and its mode
    save(privileged, out.filePath(QStringLiteral("privileged.png")));
    privileged->close();

    if (!env.desktop.messages.isEmpty())
        die(QStringLiteral("unexpected messages: %1").arg(env.desktop.messageTexts().join(" / ")));
    return 0;
}
