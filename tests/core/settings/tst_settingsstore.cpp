/*
 * Exercises SettingsStore, a per-file key/value text store with read, save, lastSaveFailed and
 * fileName, together with the free schema functions that map each SettingKey to its stored name
 * and fallback. Every test gets a fresh temporary folder and a path inside it that does not exist
 * yet; a test either writes raw bytes there first or lets a store create the file. Most checks use
 * two store instances on one path, the first in an inner scope that ends before the second is
 * built, so each value is confirmed both in memory and after the file is loaded again.
 */
#include "core/settings/settingsstore.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The per-user text store: absent and empty keys, texts that an INI file would mangle, and files
// that are damaged or cannot be written.
class TestSettingsStore final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode sends QStandardPaths lookups to test-only folders, so nothing here can touch the
    // real user's settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void absentAndEmptyKeysReadEmpty();
    void roundTrip_data();
    void roundTrip();
    void persistsAcrossInstances();
    void sectionAndKeysInFile();
    void handEditedFile_data();
    void handEditedFile();
    void damagedFileIsRewrittenAndSaveSucceeds();
    void unwritable_data();
    void unwritable();
    void failedSaveRecoversWhenWritableAgain();
    void schemaKeysAreTheStoredNames_data();
    void schemaKeysAreTheStoredNames();

private:
    void writeFile(const QByteArray& bytes);
    // Replaced in init before each test function and each data row; the old QTemporaryDir removes
    // its folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only the path is set; the file stays absent until a store saves or writeFile writes it.
    m_path = m_dir->filePath(QStringLiteral("cqcx.ini"));
}

void TestSettingsStore::writeFile(const QByteArray& bytes)
{
    // The QFile closes when this function returns, so the bytes are on disk before any store opens
    // the path.
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestSettingsStore::absentAndEmptyKeysReadEmpty()
{
    SettingsStore store(m_path);
    // A key that was never written reads as empty.
    QCOMPARE(store.read(QStringLiteral("softtitle")), QString());
    // Saving the empty text is not a failed save, and it reads back as empty, also from a new
    // instance.
    store.save(QStringLiteral("softtitle"), QString());
    QVERIFY(!store.lastSaveFailed());
    QCOMPARE(store.read(QStringLiteral("softtitle")), QString());
    SettingsStore again(m_path);
    QCOMPARE(again.read(QStringLiteral("softtitle")), QString());
}

void TestSettingsStore::roundTrip_data()
{
    QTest::addColumn<QString>("value");
    // Each row is one of the texts the class comment means: commas, padded spaces, backslashes,
    // quotes with ';', '=' and '#', a number, a leading '@', a line break, and a 200,000-character
    // text.
    QTest::newRow("font text with commas") << "楷体,常规,21.75,-2147483640";
    QTest::newRow("chinese title") << "通用随机抽签程序";
    QTest::newRow("leading and trailing spaces") << "  重  复  ";
    QTest::newRow("windows path") << "C:\\图片\\背景 1.jpg";
    QTest::newRow("entry list") << "一组:张三,二组:李四";
    QTest::newRow("quotes and semicolons") << "a\"b;c=d#e";
    QTest::newRow("number-like") << "38";
    QTest::newRow("looks like a list marker") << "@Variant(x)";
    QTest::newRow("line break") << "第一行\n第二行";
    QTest::newRow("large") << QString(200000, QChar(0x4e00));
}

void TestSettingsStore::roundTrip()
{
    QFETCH(QString, value);
    {
        // The first store is destroyed at the end of this block, so the second instance below can
        // only see what reached the file.
        SettingsStore store(m_path);
        store.save(QStringLiteral("softtitle"), value);
        QVERIFY(!store.lastSaveFailed());
        QCOMPARE(store.read(QStringLiteral("softtitle")), value);
    }
    SettingsStore again(m_path);
    QCOMPARE(again.read(QStringLiteral("softtitle")), value);
}

void TestSettingsStore::persistsAcrossInstances()
{
    {
        SettingsStore store(m_path);
        store.save(QStringLiteral("czms"), QStringLiteral("顺序抽选"));
        // Saving the same key twice keeps only the later text after a reload.
        store.save(QStringLiteral("czms"), QStringLiteral("随机抽选"));
    }
    SettingsStore again(m_path);
    QCOMPARE(again.read(QStringLiteral("czms")), QStringLiteral("随机抽选"));
}

void TestSettingsStore::sectionAndKeysInFile()
{
    {
        SettingsStore store(m_path);
        store.save(QStringLiteral("softname"), QStringLiteral("名"));
    }
    // Reads the raw bytes to check the layout on disk: a [zcxx] section and the key followed
    // directly by the UTF-8 text, with this value neither quoted nor escaped; the file content
    // serves as the failure message.
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY2(bytes.contains("[zcxx]"), bytes.constData());
    QVERIFY2(bytes.contains(QStringLiteral("softname=名").toUtf8()), bytes.constData());
}

void TestSettingsStore::handEditedFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    // Rows cover hand-edited files: an unquoted comma list reads as one text, surrounding quotes
    // are dropped, a key in another section is not found, an '@' value that is not plain text
    // reads as empty, and unparseable bytes read as empty.
    QTest::newRow("unquoted commas") << QByteArray("[zcxx]\ntitlefont=宋体,粗体,24,255\n")
                                     << "宋体,粗体,24,255";
    QTest::newRow("quoted") << QByteArray("[zcxx]\ntitlefont=\"宋体,粗体,24,255\"\n") << "宋体,粗体,24,255";
    QTest::newRow("other section only") << QByteArray("[other]\ntitlefont=x\n") << "";
    QTest::newRow("not text") << QByteArray("[zcxx]\ntitlefont=@Rect(1 2 3 4)\n") << "";
    // The length 12 is passed because the bytes start with a NUL, which would otherwise end the
    // array at once.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[zc\n==\n\"\n", 12) << "";
}

void TestSettingsStore::handEditedFile()
{
    QFETCH(QByteArray, file);
    writeFile(file);
    SettingsStore store(m_path);
    QTEST(store.read(QStringLiteral("titlefont")), "expected");
}

void TestSettingsStore::damagedFileIsRewrittenAndSaveSucceeds()
{
    // The explicit length 48 keeps the leading control bytes and stops right after the last
    // character, so the file ends inside an open quote with no final newline.
    writeFile(QByteArray("\x01\x02[zcxx\n=bad\n\"unterminated\n[zcxx]\nsofttitle=\"旧\n", 48));
    SettingsStore store(m_path);
    // The result is ignored; the read makes the store meet the damaged content before the saves
    // below.
    store.read(QStringLiteral("softtitle"));
    store.save(QStringLiteral("softname"), QStringLiteral("新名"));
    QVERIFY(!store.lastSaveFailed());
    // softtitle already appears in the damaged bytes, so this save replaces a key the broken file
    // held.
    store.save(QStringLiteral("softtitle"), QStringLiteral("新标题"));
    QVERIFY(!store.lastSaveFailed());

    // Reloading shows both keys, so the file was rewritten in a readable form.
    SettingsStore again(m_path);
    QCOMPARE(again.read(QStringLiteral("softname")), QStringLiteral("新名"));
    QCOMPARE(again.read(QStringLiteral("softtitle")), QStringLiteral("新标题"));
}

void TestSettingsStore::unwritable_data()
{
    QTest::addColumn<QString>("relativePath");
    // A regular file where the settings folder should be: the folder cannot be created.
    QTest::newRow("folder is a file") << "blocker/cqcx.ini";
    // A folder where the settings file should be.
    QTest::newRow("file is a folder") << "folder.ini";
}

void TestSettingsStore::unwritable()
{
    QFETCH(QString, relativePath);
    {
        // Both blockers are made in every row; the row's path decides which one the store runs
        // into.
        QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.ini")));
    const QString path = m_dir->filePath(relativePath);

    SettingsStore store(path);
    QCOMPARE(store.read(QStringLiteral("softtitle")), QString());
    // Reading an unusable path does not count as a failed save; only the save below does.
    QVERIFY(!store.lastSaveFailed());
    store.save(QStringLiteral("softtitle"), QStringLiteral("标题"));
    QVERIFY(store.lastSaveFailed());
    // fileName still reports the path that was asked for.
    QCOMPARE(store.fileName(), path);
    // The value still holds for the rest of the run.
    QCOMPARE(store.read(QStringLiteral("softtitle")), QStringLiteral("标题"));
}

void TestSettingsStore::failedSaveRecoversWhenWritableAgain()
{
    const QString blocker = m_dir->filePath(QStringLiteral("sub"));
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The file named sub stands where the settings folder must go, so the first save cannot create
    // that folder.
    const QString path = m_dir->filePath(QStringLiteral("sub/cqcx.ini"));
    SettingsStore store(path);
    store.save(QStringLiteral("softtitle"), QStringLiteral("一"));
    QVERIFY(store.lastSaveFailed());

    // Once the blocker is gone, the next save of a different key succeeds, so one failure does not
    // stick and the store creates the folder on its own.
    QVERIFY(QFile::remove(blocker));
    store.save(QStringLiteral("softname"), QStringLiteral("二"));
    QVERIFY(!store.lastSaveFailed());
    SettingsStore again(path);
    QCOMPARE(again.read(QStringLiteral("softname")), QStringLiteral("二"));
}

// Stored files of earlier runs rely on these texts; each key stands once in the schema, in order.
void TestSettingsStore::schemaKeysAreTheStoredNames_data()
{
    QTest::addColumn<SettingKey>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fallback");
    // Each row pairs a SettingKey with the name it is stored under and its expected fallback;
    // QString() expects an empty fallback.
    QTest::newRow("program name") << SettingKey::ProgramName << "softname" << QString();
    QTest::newRow("title") << SettingKey::Title << "softtitle"
                           << "通用随机抽签程序";
    QTest::newRow("picture") << SettingKey::BackgroundPicture << "softpic" << QString();
    QTest::newRow("title font") << SettingKey::TitleFont << "titlefont"
                                << "楷体,常规,38,0";
    QTest::newRow("display font") << SettingKey::DisplayFont << "showkfont"
                                  << "楷体,常规,60,-2147483630";
    QTest::newRow("list font") << SettingKey::ResultListFont << "czlbfont"
                               << "楷体,常规,21.75,-2147483640";
    QTest::newRow("preset list") << SettingKey::PresetList << "cxmd" << QString();
    QTest::newRow("exclusions") << SettingKey::ExcludeList << "pcmd" << QString();
    QTest::newRow("preset mode") << SettingKey::PresetMode << "czms" << QString();
}

void TestSettingsStore::schemaKeysAreTheStoredNames()
{
    QFETCH(SettingKey, key);
    QFETCH(QString, name);
    // Every row checks a schema size of 9, the same as the number of rows here, so a key added to
    // the schema without a row here fails.
    QCOMPARE(int(settingsSchema().size()), 9);
    QCOMPARE(settingSpec(key).key, key);
    QCOMPARE(settingName(key), name);
    QTEST(settingFallback(key), "fallback");
    {
        SettingsStore store(m_path);
        // Saved through the enum key but read back below by the plain name, which ties the two
        // together through the file.
        store.save(key, QStringLiteral("值 1"));
    }
    SettingsStore reread(m_path);
    QCOMPARE(reread.read(name), QStringLiteral("值 1"));
}

// Runs the tests under a QCoreApplication without a GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
