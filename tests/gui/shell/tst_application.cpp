#include "gui/qtdesktop.h"
#include "gui/shell/application.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

// What the program sets up before its first window: Qt's own texts come in Chinese too.
class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareApplication(*qApp); }

    // The program lives on without a visible window during the exit countdown; the shell ends it.
    void lastWindowClosedDoesNotQuit() { QVERIFY(!QApplication::quitOnLastWindowClosed()); }

    void qtTextsAreChinese_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        QTest::newRow("standard button") << QStringLiteral("cancel") << QStringLiteral("取消");
        QTest::newRow("font picker") << QStringLiteral("font") << QStringLiteral("选择字体");
        QTest::newRow("colour picker") << QStringLiteral("colour") << QStringLiteral("选择颜色");
        QTest::newRow("text box menu") << QStringLiteral("menu") << QStringLiteral("复制");
        QTest::newRow("file dialog") << QStringLiteral("file") << QStringLiteral("文件名称");
    }
    void qtTextsAreChinese()
    {
        QFETCH(QString, where);
        QFETCH(QString, text);
        QString shown;
        if (where == u"cancel") {
            QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            shown = box.button(QDialogButtonBox::Cancel)->text();
        } else if (where == u"font") {
            QFontDialog dialog;
            dialog.setOption(QFontDialog::DontUseNativeDialog);
            shown = dialog.windowTitle();
        } else if (where == u"colour") {
            QColorDialog dialog;
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            shown = dialog.windowTitle();
        } else if (where == u"menu") {
            QLineEdit box;
            const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
            for (const QAction* action : menu->actions())
                shown += action->text() + u'|';
        } else {
            QFileDialog dialog;
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                shown += label->text() + u'|';
        }
        QVERIFY2(shown.contains(text), qPrintable(shown));
    }

    // The real picker opens at the given font, also when the face is known by another name
    // (楷体 is drawn by an AR PL face), and gives that name back when the user keeps the face.
    void fontPickerOpensAtTheGivenFont()
    {
        QFont initial(QStringLiteral("楷体"));
        initial.setPointSizeF(38);
        QFont shown;
        QString title;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = dialog->currentFont();
            title = dialog->windowTitle();
            dialog->accept();
        });
        QtDesktop desktop;
        const std::optional<QFont> picked = desktop.pickFont(nullptr, initial);
        QCOMPARE(title, QStringLiteral("选择字体"));
        QCOMPARE(shown.family(), QFontInfo(initial).family());
        QCOMPARE(shown.pointSizeF(), 38.0);
        QVERIFY(picked);
        QCOMPARE(picked->family(), QStringLiteral("楷体"));
        QCOMPARE(picked->pointSizeF(), 38.0);
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
