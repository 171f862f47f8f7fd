/*
 * Checks that once prepareApplication has run on the test's QApplication, widgets that Qt builds
 * itself show Chinese texts. The widgets are a standard Cancel button, the font and colour
 * dialogs' titles, a line edit's context menu and the file dialog's labels. Each data row names
 * one widget kind and a string that must appear among its texts.
 */
#include "gui/application.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

// What the program sets up before its first window: Qt's own texts come in Chinese too.
class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every row, so each widget below is built after the application has been
    // prepared.
    void initTestCase() { prepareApplication(*qApp); }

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
            // Asking for Qt's own dialog keeps the title from coming from a platform dialog.
            dialog.setOption(QFontDialog::DontUseNativeDialog);
            shown = dialog.windowTitle();
        } else if (where == u"colour") {
            QColorDialog dialog;
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            shown = dialog.windowTitle();
        } else if (where == u"menu") {
            QLineEdit box;
            // The caller owns the menu that createStandardContextMenu returns, and the unique_ptr
            // deletes it when the row ends.
            const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
            // Action texts are joined with '|' so that contains can match any single action, such
            // as "复制".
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
};

// QTEST_MAIN creates a full QApplication, which the widgets and dialogs need.
QTEST_MAIN(TestApplication)
#include "tst_application.moc"
