/*
 * Tests the session journal at two levels. journalformat turns sessions, results, undos and ends
 * into one text line each, and reads a byte buffer back into a session with a Sound or Damaged
 * verdict. Journal writes a file for each session that records a result into a folder, and on a
 * later start offers the newest unfinished session for resuming or closing. Most Journal tests let
 * one instance go out of scope without endSession, as a killed program leaves things. A second
 * instance then opens the same folder and checks what recover finds.
 */
#include "core/journal/journal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One fixed clock for every test, so expected lines rebuilt from it match the written bytes
// exactly.
const QDateTime kT0(QDate(2026, 12, 13), QTime(14, 31, 2));

// Builds a result stamped kT0 plus row seconds. The defaults give a plain no-repeat draw, and
// tests that need another group, selection or repeat flag override them.
DrawRecord rec(const QString& name, int row, const QString& group = QStringLiteral("组1"),
               const QString& selection = QStringLiteral("全部"), bool noRepeat = true)
{
    return {kT0.addSecs(row), selection, group, name, row, noRepeat};
}

// Returns empty bytes when the file cannot be opened, so a missing file reads like an empty one.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On failure QVERIFY returns only from this void helper, so the write is skipped while the calling
// test carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList namesOf(const std::vector<DrawRecord>& records)
{
    QStringList names;
    for (const DrawRecord& r : records)
        names << r.name;
    return names;
}

} // namespace

class TestJournal final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineRoundTrip_data();
    void lineRoundTrip();
    void reading_data();
    void reading();
    void lineIsOnDiskBeforeRecordReturns();
    void sessionWithoutResultsLeavesNoFile();
    void normalEndIsNotOfferedAgain();
    void abandonedSessionIsOfferedAndResumed();
    void closedSessionIsNotOfferedAgain();
    void onlyNewestUnfinishedIsOffered();
    void unfinishedWithoutStandingResultsIsClosed();
    void damagedFileIsSetAside();
    void liveSessionOfAnotherCopyIsLeftAlone();
    void folderThatCannotBeCreated();
    void undoTakesBackTheLastResult();
};

void TestJournal::lineRoundTrip_data()
{
    QTest::addColumn<DrawRecord>("record");
    QTest::newRow("plain") << rec(QStringLiteral("张华"), 3);
    // Repeats allowed, so the false flag must survive the round trip.
    QTest::newRow("group selected, 重  复")
        << rec(QStringLiteral("小李"), 7, QStringLiteral("组2"), QStringLiteral("组2"), false);
    // Tabs, line breaks, quotes, commas and backslashes in every text field must be escaped so the
    // record still fits on one line.
    QTest::newRow("separators and quotes")
        << rec(QStringLiteral("a\tb\n\"c\",d\\e"), 1, QStringLiteral(":,"), QStringLiteral("x\r\ny"));
    // An empty group and row 0 must come back as such rather than being dropped.
    QTest::newRow("empty group, no row") << rec(QStringLiteral("王芳"), 0, QString());
    // Characters outside the Basic Multilingual Plane, held as surrogate pairs in QString,
    // together with a large row number.
    QTest::newRow("outside the BMP") << rec(QStringLiteral("𠀋𠮷"), 65535);
}

void TestJournal::lineRoundTrip()
{
    QFETCH(DrawRecord, record);
    const QByteArray bytes =
        journalformat::sessionLine(QStringLiteral("/tmp/名单.xlsx"), kT0) + journalformat::resultLine(record);
    QCOMPARE(bytes.count('\n'), 2); // one line each, whatever the texts hold
    const journalformat::Reading r = journalformat::read(bytes);
    QCOMPARE(r.verdict, journalformat::Verdict::Sound);
    QCOMPARE(r.session.workbook, QStringLiteral("/tmp/名单.xlsx"));
    QCOMPARE(r.session.started, kT0);
    QCOMPARE(r.session.results.size(), std::size_t(1));
    // Compares the whole record, field by field through DrawRecord's equality.
    QCOMPARE(r.session.results[0], record);
}

void TestJournal::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("ended");

    // Each piece is a complete line ending in a line break, so the rows below assemble files by
    // plain concatenation.
    const QByteArray head = journalformat::sessionLine(QStringLiteral("w.xlsx"), kT0);
    const QByteArray a = journalformat::resultLine(rec(QStringLiteral("甲"), 1));
    const QByteArray b = journalformat::resultLine(rec(QStringLiteral("乙"), 2));
    const QByteArray undo = journalformat::undoLine(rec(QStringLiteral("乙"), 2), kT0);
    const QByteArray end = journalformat::endLine(kT0);
    const QStringList ab{QStringLiteral("甲"), QStringLiteral("乙")};

    QTest::newRow("open session") << head + a + b << false << ab << false;
    QTest::newRow("ended session") << head + a + b + end << false << ab << true;
    // An undo line withdraws the latest standing result, and a result written after it stands
    // again.
    QTest::newRow("undo takes back the last") << head + a + b + undo << false << QStringList{"甲"} << false;
    QTest::newRow("undo, then a new result") << head + a + b + undo + b << false << ab << false;
    // A partial last line, as a cut write leaves it, is ignored and does not mark the file
    // damaged.
    QTest::newRow("truncated last line")
        << head + a + b.left(b.size() / 2) << false << QStringList{"甲"} << false;
    QTest::newRow("last line without its line break")
        << head + a + b.chopped(1) << false << QStringList{"甲"} << false;
    // An empty file or a header cut short reads as sound with no results, so such a file is not
    // set aside.
    QTest::newRow("empty file") << QByteArray() << false << QStringList() << false;
    QTest::newRow("torn header") << head.left(10) << false << QStringList() << false;
    // A bad line before the last one counts as damage, unlike a torn tail.
    QTest::newRow("garbage line") << head + a + "garbage\n" + b << true << QStringList() << false;
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe\x01\n\x02\n", 6) << true << QStringList()
                                    << false;
    QTest::newRow("no header") << a + b << true << QStringList() << false;
    // Same shape as a header but with version 2, which this reader rejects.
    QTest::newRow("header of another version")
        << QByteArray("{\"t\":\"session\",\"v\":2,\"started\":\"2026-12-13T14:31:02+08:00\"}\n") + a << true
        << QStringList() << false;
    QTest::newRow("undo with nothing to undo") << head + undo << true << QStringList() << false;
    // Once an end line has been read, any further result makes the file damaged.
    QTest::newRow("result after the end") << head + a + end + b << true << QStringList() << false;
    QTest::newRow("result without a name")
        << head + QByteArray("{\"t\":\"result\",\"time\":\"2026-12-13T14:31:02\",\"row\":1}\n") << true
        << QStringList() << false;
    QTest::newRow("unknown line type")
        << head + QByteArray("{\"t\":\"preset\"}\n") << true << QStringList() << false;
}

void TestJournal::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    QFETCH(QStringList, names);
    QFETCH(bool, ended);
    const journalformat::Reading r = journalformat::read(bytes);
    QCOMPARE(r.verdict == journalformat::Verdict::Damaged, damaged);
    // The session of a damaged reading is not checked.
    if (damaged)
        return;
    QCOMPARE(namesOf(r.session.results), names);
    QCOMPARE(r.session.ended, ended);
    // wholeBytes covers only complete lines, up to and including the last line break. This lets a
    // torn tail be cut off before new lines are appended.
    QCOMPARE(r.session.wholeBytes, bytes.lastIndexOf('\n') + 1);
}

void TestJournal::lineIsOnDiskBeforeRecordReturns()
{
    QTemporaryDir dir;
    // Declared before the Journal so the sync callback can reach the journal it belongs to. It is
    // set right after construction, before any record triggers a sync.
    Journal* journal = nullptr;
    // What a reader of the file finds at the moment of each sync.
    QList<QByteArray> seenAtSync;
    // The callback ignores its int argument and returns whether the sync succeeded. Here it
    // captures the file as a reader would see it at that moment.
    Journal j(dir.path(), [&](int) {
        seenAtSync << fileBytes(journal->sessionPath());
        return true;
    });
    journal = &j;
    j.beginSession(QStringLiteral("w.xlsx"), kT0);
    QVERIFY(j.record(rec(QStringLiteral("甲"), 1)));
    QCOMPARE(seenAtSync.size(), 1); // synced before record() returned
    QVERIFY(seenAtSync[0].endsWith(journalformat::resultLine(rec(QStringLiteral("甲"), 1))));
    // Nothing is written after the sync: the file seen at sync time equals the file afterwards.
    QCOMPARE(seenAtSync[0], fileBytes(j.sessionPath()));

    QVERIFY(j.record(rec(QStringLiteral("乙"), 2)));
    QCOMPARE(seenAtSync.size(), 2);
    QVERIFY(seenAtSync[1].endsWith(journalformat::resultLine(rec(QStringLiteral("乙"), 2))));

    // A callback that always fails turns every record into a failure. The error text then names
    // the session file in native separators.
    Journal failing(dir.filePath(QStringLiteral("other")), [](int) { return false; });
    failing.beginSession(QStringLiteral("w.xlsx"), kT0);
    QVERIFY(!failing.record(rec(QStringLiteral("甲"), 1))); // a sync that fails is a failed write
    QVERIFY(failing.lastError().contains(QDir::toNativeSeparators(failing.sessionPath())));
}

void TestJournal::sessionWithoutResultsLeavesNoFile()
{
    QTemporaryDir dir;
    {
        Journal journal(dir.path());
        journal.beginSession(QStringLiteral("w.xlsx"), kT0);
        // Starting twice without any result and then ending still creates no file; a file appears
        // only once a result is recorded.
        journal.beginSession(QStringLiteral("w.xlsx"), kT0.addSecs(60));
        journal.endSession(kT0.addSecs(120));
    }
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestJournal::normalEndIsNotOfferedAgain()
{
    QTemporaryDir dir;
    {
        Journal journal(dir.path());
        journal.beginSession(QStringLiteral("w.xlsx"), kT0);
        journal.record(rec(QStringLiteral("甲"), 1));
        journal.beginSession(QStringLiteral("w.xlsx"), kT0.addSecs(60)); // 重置: a new session
        journal.record(rec(QStringLiteral("乙"), 2));
        journal.endSession(kT0.addSecs(120));
    }
    // Each session that recorded a result has its own .jsonl file.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.jsonl")}).size(), 2);
    Journal next(dir.path());
    const Journal::Recovery r = next.recover(kT0.addSecs(180));
    // The first session, replaced by the second beginSession, is not offered either, and no
    // problem is reported.
    QVERIFY(!r.unfinished);
    QVERIFY(r.problems.isEmpty());
}

void TestJournal::abandonedSessionIsOfferedAndResumed()
{
    QTemporaryDir dir;
    QString path;
    {
        Journal journal(dir.path());
        journal.beginSession(QStringLiteral("/data/名单.xlsx"), kT0);
        journal.record(rec(QStringLiteral("甲"), 4));
        journal.record(rec(QStringLiteral("乙"), 9, QStringLiteral("组2"), QStringLiteral("组2"), false));
        path = journal.sessionPath();
    } // no end(): the program was killed
    // A write cut short by the power cut.
    QFile torn(path);
    QVERIFY(torn.open(QIODevice::Append));
    torn.write("{\"t\":\"res");
    torn.close();

    Journal next(dir.path());
    const Journal::Recovery r = next.recover(kT0.addSecs(600));
    QVERIFY(r.problems.isEmpty());
    QVERIFY(r.unfinished);
    QCOMPARE(r.unfinished->path, path);
    QCOMPARE(r.unfinished->workbook, QStringLiteral("/data/名单.xlsx"));
    QCOMPARE(namesOf(r.unfinished->results), (QStringList{"甲", "乙"}));
    QCOMPARE(r.unfinished->results[1].noRepeat, false);
    QCOMPARE(r.unfinished->results[1].row, 9);

    // Resuming takes over the file and its results, so the next record continues the same session.
    next.resume(*r.unfinished);
    QCOMPARE(namesOf(next.results()), (QStringList{"甲", "乙"}));
    QVERIFY(next.record(rec(QStringLiteral("丙"), 5)));
    next.endSession(kT0.addSecs(700));
    const journalformat::Reading after = journalformat::read(fileBytes(path));
    QCOMPARE(after.verdict, journalformat::Verdict::Sound); // the torn line was cut off first
    QCOMPARE(namesOf(after.session.results), (QStringList{"甲", "乙", "丙"}));
    QVERIFY(after.session.ended);
}

void TestJournal::closedSessionIsNotOfferedAgain()
{
    QTemporaryDir dir;
    {
        Journal journal(dir.path());
        journal.beginSession(QStringLiteral("w.xlsx"), kT0);
        journal.record(rec(QStringLiteral("甲"), 1));
    }
    {
        Journal next(dir.path());
        const Journal::Recovery r = next.recover(kT0);
        QVERIFY(r.unfinished);
        next.close(*r.unfinished, kT0.addSecs(5)); // 否
        QVERIFY(!next.active());
    }
    // A third start finds nothing to offer, so the closing persisted in the folder.
    Journal third(dir.path());
    QVERIFY(!third.recover(kT0).unfinished);
}

void TestJournal::onlyNewestUnfinishedIsOffered()
{
    QTemporaryDir dir;
    // Two sessions on consecutive days, each left unfinished when its journal goes out of scope.
    for (int i = 0; i < 2; ++i) {
        Journal journal(dir.path());
        journal.beginSession(QStringLiteral("w%1.xlsx").arg(i), kT0.addDays(i));
        journal.record(rec(QStringLiteral("人%1").arg(i), 1));
    }
    {
        Journal next(dir.path());
        const Journal::Recovery r = next.recover(kT0.addDays(3));
        QVERIFY(r.unfinished);
        // Only the newest session, w1.xlsx, is offered.
        QCOMPARE(r.unfinished->workbook, QStringLiteral("w1.xlsx"));
    }
    Journal third(dir.path());
    const Journal::Recovery again = third.recover(kT0.addDays(3));
    QVERIFY(again.unfinished); // the newest was neither resumed nor closed
    QCOMPARE(again.unfinished->workbook, QStringLiteral("w1.xlsx"));
    third.close(*again.unfinished, kT0.addDays(3));
    QVERIFY(!Journal(dir.path()).recover(kT0.addDays(3)).unfinished); // the older one was closed
}

void TestJournal::unfinishedWithoutStandingResultsIsClosed()
{
    QTemporaryDir dir;
    QString path;
    {
        Journal journal(dir.path());
        journal.beginSession(QStringLiteral("w.xlsx"), kT0);
        journal.record(rec(QStringLiteral("甲"), 1));
        // Undoing the only result leaves nothing standing.
        QVERIFY(journal.undo(kT0.addSecs(1)));
        path = journal.sessionPath();
    }
    Journal next(dir.path());
    // recover does not offer such a session, and it marks the session ended in its file.
    QVERIFY(!next.recover(kT0).unfinished);
    QVERIFY(journalformat::read(fileBytes(path)).session.ended);
}

void TestJournal::damagedFileIsSetAside()
{
    QTemporaryDir dir;
    // A file named like a session file but holding garbage before a torn tail, so it reads as
    // damaged.
    const QString bad = dir.filePath(QStringLiteral("20261212-080000.jsonl"));
    writeFile(bad, "garbage\n\x01\x02");
    {
        Journal journal(dir.path());
        journal.beginSession(QStringLiteral("w.xlsx"), kT0);
        journal.record(rec(QStringLiteral("甲"), 1));
    }
    Journal next(dir.path());
    const Journal::Recovery r = next.recover(kT0);
    // Exactly one problem, naming the damaged file by its native path. The file is renamed with a
    // .damaged suffix rather than deleted.
    QCOMPARE(r.problems.size(), 1);
    QVERIFY2(r.problems[0].contains(QDir::toNativeSeparators(bad)), qPrintable(r.problems[0]));
    QVERIFY(!QFile::exists(bad));
    QVERIFY(QFile::exists(bad + QStringLiteral(".damaged")));
    QVERIFY(r.unfinished); // the sound session next to it is still offered
    QCOMPARE(namesOf(r.unfinished->results), QStringList{"甲"});
}

void TestJournal::liveSessionOfAnotherCopyIsLeftAlone()
{
    QTemporaryDir dir;
    // Kept open for the whole test, with one result recorded and no end.
    Journal running(dir.path());
    running.beginSession(QStringLiteral("w.xlsx"), kT0);
    running.record(rec(QStringLiteral("甲"), 1));

    Journal second(dir.path());
    // Another instance on the same folder must neither offer the running session nor report it as
    // a problem.
    const Journal::Recovery r = second.recover(kT0);
    QVERIFY(!r.unfinished);
    QVERIFY(r.problems.isEmpty());
    // The running session stays writable, and the other instance's recover has not marked it
    // ended.
    QVERIFY(running.record(rec(QStringLiteral("乙"), 2)));
    QVERIFY(!journalformat::read(fileBytes(running.sessionPath())).session.ended);
}

void TestJournal::folderThatCannotBeCreated()
{
    QTemporaryDir dir;
    // A plain file where a folder is needed makes the journal folder impossible to create.
    const QString blocker = dir.filePath(QStringLiteral("data"));
    writeFile(blocker, "a file where the folder should be");
    const QString folder = blocker + QStringLiteral("/journal");
    Journal journal(folder);
    const Journal::Recovery r = journal.recover(kT0);
    // Recovery on a folder that cannot exist offers nothing.
    QVERIFY(!r.unfinished);
    journal.beginSession(QStringLiteral("w.xlsx"), kT0);
    // The record fails and the error names the folder, yet the result is still kept in memory.
    QVERIFY(!journal.record(rec(QStringLiteral("甲"), 1)));
    QVERIFY2(journal.lastError().contains(QDir::toNativeSeparators(folder)), qPrintable(journal.lastError()));
    QCOMPARE(namesOf(journal.results()), QStringList{"甲"}); // the draw goes on
    // Every later record fails in the same way.
    QVERIFY(!journal.record(rec(QStringLiteral("乙"), 2)));
    journal.endSession(kT0); // and the end does not fail either
}

void TestJournal::undoTakesBackTheLastResult()
{
    QTemporaryDir dir;
    Journal journal(dir.path());
    journal.beginSession(QStringLiteral("w.xlsx"), kT0);
    QVERIFY(!journal.undo(kT0)); // nothing to undo
    journal.record(rec(QStringLiteral("甲"), 1));
    journal.record(rec(QStringLiteral("乙"), 2));
    // undo returns the withdrawn record, the latest one, and appends an undo line stamped with the
    // given time. Reading the file back gives the same standing results as the journal holds in
    // memory.
    const auto undone = journal.undo(kT0.addSecs(9));
    QVERIFY(undone);
    QCOMPARE(undone->name, QStringLiteral("乙"));
    QCOMPARE(namesOf(journal.results()), QStringList{"甲"});
    const QByteArray bytes = fileBytes(journal.sessionPath());
    QVERIFY(bytes.endsWith(journalformat::undoLine(*undone, kT0.addSecs(9))));
    QCOMPARE(namesOf(journalformat::read(bytes).session.results), QStringList{"甲"});
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
