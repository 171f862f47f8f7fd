/*
 * Checks PresenterKeys::startsOrStops, which decides from a key, its modifiers, whether the press
 * is an auto-repeat and where focus lies whether the press should act like a click on the start
 * button. Each of seven keys gets four rows: a plain press with focus elsewhere clicks, a held
 * press and a Ctrl press never click, and inside a text only PageDown and PageUp still click.
 * Further rows accept Enter with the keypad modifier and reject Shift+Space, Left, Up, M, N and
 * Escape.
 */
#include "gui/main/presenterkeys.h"

#include <QTest>

using PresenterKeys::Focus;

// Lets QTest keep Focus in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Focus)

class TestPresenterKeys final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data();
    void keys();
};

void TestPresenterKeys::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<Focus>("focus");
    QTest::addColumn<bool>("clicks");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    struct Key
    {
        const char* name;
        int key;
        // The expected answer for the text-focus row of this key.
        bool inText;
    };
    const Key keys[] = {{"PageDown", Qt::Key_PageDown, true}, {"PageUp", Qt::Key_PageUp, true},
                        {"Space", Qt::Key_Space, false},      {"Return", Qt::Key_Return, false},
                        {"Enter", Qt::Key_Enter, false},      {"Right", Qt::Key_Right, false},
                        {"Down", Qt::Key_Down, false}};
    for (const Key& k : keys) {
        QTest::addRow("%s elsewhere", k.name) << k.key << none << false << Focus::Elsewhere << true;
        QTest::addRow("%s in a text", k.name) << k.key << none << false << Focus::Text << k.inText;
        QTest::addRow("%s held", k.name) << k.key << none << true << Focus::Elsewhere << false;
        QTest::addRow("Ctrl+%s", k.name)
            << k.key << Qt::KeyboardModifiers(Qt::ControlModifier) << false << Focus::Elsewhere << false;
    }
    // The keypad flag is the one modifier that must not stop a click.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false
                                  << Focus::Elsewhere << true;
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false
                                 << Focus::Elsewhere << false;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << false << Focus::Elsewhere << false;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << false << Focus::Elsewhere << false;
    QTest::newRow("M") << int(Qt::Key_M) << none << false << Focus::Elsewhere << false;
    QTest::newRow("N") << int(Qt::Key_N) << none << false << Focus::Elsewhere << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << false << Focus::Elsewhere << false;
}

void TestPresenterKeys::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(Focus, focus);
    QFETCH(bool, clicks);
    QCOMPARE(PresenterKeys::startsOrStops(key, modifiers, autoRepeat, focus), clicks);
}

QTEST_GUILESS_MAIN(TestPresenterKeys)
#include "tst_presenterkeys.moc"
