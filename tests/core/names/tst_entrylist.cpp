/*
 * Checks ParseEntryList and CleanEntryText. Parsing splits the text at ASCII commas and skips
 * empty pieces. Each piece is split at its first ASCII colon into group and name, and a piece with
 * no colon goes to unsplit. Nothing is trimmed or case-folded. Cleaning turns full-width commas,
 * full-width colons, enumeration commas and line breaks into ASCII commas and colons, and removes
 * ASCII spaces. Cleaned text is meant to be parsed afterwards, as cleanThenParse shows.
 */
#include "core/names/entrylist.h"

#include <QTest>

using Pairs = QList<QPair<QString, QString>>;

namespace {
// Flattens entries into group/name pairs so QCOMPARE can compare them and print any mismatch.
Pairs pairs(const std::vector<Entry>& entries)
{
    Pairs out;
    for (const Entry& e : entries)
        out.append({e.group, e.name});
    return out;
}
} // namespace

class TestEntryList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Pairs>("entries");
        QTest::addColumn<QStringList>("unsplit");
        QTest::newRow("two entries") << "组1:张华,组2:小李" << Pairs{{"组1", "张华"}, {"组2", "小李"}}
                                     << QStringList{};
        // Only the first colon splits: "a:b:c" gives group "a" and name "b:c".
        QTest::newRow("further colons belong to the name") << "a:b:c" << Pairs{{"a", "b:c"}} << QStringList{};
        QTest::newRow("empty group") << ":x" << Pairs{{"", "x"}} << QStringList{};
        QTest::newRow("empty name") << "x:" << Pairs{{"x", ""}} << QStringList{};
        // An empty piece is skipped, but ":" is not empty and gives one entry whose group and name
        // are both empty.
        QTest::newRow("only a colon") << ":" << Pairs{{"", ""}} << QStringList{};
        QTest::newRow("trailing comma") << "a:b," << Pairs{{"a", "b"}} << QStringList{};
        QTest::newRow("leading comma") << ",a:b" << Pairs{{"a", "b"}} << QStringList{};
        QTest::newRow("doubled comma") << "a:b,,c:d" << Pairs{{"a", "b"}, {"c", "d"}} << QStringList{};
        QTest::newRow("commas only") << ",," << Pairs{} << QStringList{};
        // A piece without a colon does not stop parsing: it is listed in unsplit, and the pieces
        // on either side still become entries.
        QTest::newRow("entry without colon")
            << "a:b,张三,c:d" << Pairs{{"a", "b"}, {"c", "d"}} << QStringList{"张三"};
        QTest::newRow("no trimming, no folding")
            << " A : b ,a:B" << Pairs{{" A ", " b "}, {"a", "B"}} << QStringList{};
        // Parsing knows only ASCII separators, so the single ASCII colon splits the whole text
        // into one entry.
        QTest::newRow("full-width separators are not separators")
            << "组1：张华，组2:小李" << Pairs{{"组1：张华，组2", "小李"}} << QStringList{};
        // Parsing does not treat a line break as a separator. Only cleaning turns it into a comma.
        QTest::newRow("line break stays in the name")
            << "a:b\nc:d" << Pairs{{"a", "b\nc:d"}} << QStringList{};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Pairs, entries);
        QFETCH(QStringList, unsplit);
        const EntryList list = ParseEntryList(text);
        QCOMPARE(pairs(list.entries), entries);
        QCOMPARE(list.unsplit, unsplit);
    }

    void clean_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("full-width comma and colon") << "组1：张华，组2：小李"
                                                    << "组1:张华,组2:小李";
        // Every ASCII space is removed, including those inside a name, so "张 华" becomes "张华".
        QTest::newRow("ASCII spaces vanish, also inside names") << " 组1 : 张 华 "
                                                                << "组1:张华";
        // Only ASCII spaces are removed; the ideographic space U+3000 and tab are kept.
        QTest::newRow("ideographic space stays") << "组1:张\u3000华"
                                                 << "组1:张\u3000华";
        QTest::newRow("tab stays") << "组1:\t张华"
                                   << "组1:\t张华";
        QTest::newRow("already clean") << "a:b,c:d"
                                       << "a:b,c:d";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one entry a line, LF") << "组1:张华\n组2:小李"
                                              << "组1:张华,组2:小李";
        // CRLF counts as one break, so a trailing CRLF leaves exactly one trailing comma, not two.
        QTest::newRow("one entry a line, CRLF") << "组1:张华\r\n组2:小李\r\n"
                                                << "组1:张华,组2:小李,";
        QTest::newRow("one entry a line, CR") << "组1:张华\r组2:小李"
                                              << "组1:张华,组2:小李";
        // A blank line gives a doubled comma, which parsing then skips as an empty piece.
        QTest::newRow("blank line between") << "组1:张华\n\n组2:小李"
                                            << "组1:张华,,组2:小李";
        QTest::newRow("enumeration comma") << "组1:张华、组2:小李"
                                           << "组1:张华,组2:小李";
        // "、" then CRLF gives two commas, the spaces around "张 华" and before "：" vanish, and the
        // full-width separators turn ASCII.
        QTest::newRow("everything at once") << "组1：张 华、\r\n组2 ：小李，组3:王五"
                                            << "组1:张华,,组2:小李,组3:王五";
    }
    // A typed list, cleaned, parses into the entries the user meant.
    void cleanThenParse()
    {
        // The trailing "\n" becomes a trailing comma, which parsing drops, so exactly three
        // entries come out and nothing is unsplit.
        const EntryList list =
            ParseEntryList(CleanEntryText(QStringLiteral("组1:张华\r\n组2:小李、组3:王五\n")));
        QCOMPARE(pairs(list.entries), (Pairs{{"组1", "张华"}, {"组2", "小李"}, {"组3", "王五"}}));
        QVERIFY(list.unsplit.isEmpty());
    }
    void clean()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(CleanEntryText(typed), stored);
    }
};

QTEST_GUILESS_MAIN(TestEntryList)
#include "tst_entrylist.moc"
