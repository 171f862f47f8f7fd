// What only the Windows build does: the settings in the registry, the lookup of the system
// information program, the system colours, and files whose names hold Chinese characters and
// spaces (workbooks, the results journal and its export). Runs on Windows (and under Wine) only.
#include "core/journal/journal.h"
#include "core/journal/resultexport.h"
#include "core/settings/settingsstore.h"
#include "gui/info/systeminfo_windows.h"
#include "gui/settings/appearance.h"
#include "workbook/platform.h"
#include "workbook/workbook.h"
#include "workbook/xlsxwrite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <windows.h>

namespace {

const wchar_t* const kStoreKey = L"Software\\VB and VBA Program Settings\\cqcx\\zcxx";
// The lookup of the information program reads this instead of HKEY_LOCAL_MACHINE\SOFTWARE.
const QString kSoftware = QStringLiteral("Software\\cqcx-tests\\SOFTWARE");

const wchar_t* wide(const QString& s)
{
    return reinterpret_cast<const wchar_t*>(s.utf16());
}

// A value of the registry with its type, straight from the Windows API.
std::optional<std::pair<DWORD, QString>> registryValue(HKEY root, const wchar_t* key, const QString& name)
{
    wchar_t buffer[2048];
    DWORD bytes = sizeof buffer;
    DWORD type = 0;
    if (RegGetValueW(root, key, wide(name), RRF_RT_ANY | RRF_NOEXPAND, &type, buffer, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    qsizetype n = static_cast<qsizetype>(bytes / sizeof(wchar_t));
    if (n > 0 && buffer[n - 1] == L'\0')
        --n;
    return std::make_pair(type, QString::fromWCharArray(buffer, n));
}

// Writes a REG_SZ value, with or without the terminating NUL that programs usually store.
void setString(const QString& key, const QString& name, const QString& value, bool withNul)
{
    HKEY h = nullptr;
    QCOMPARE(
        RegCreateKeyExW(HKEY_CURRENT_USER, wide(key), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr),
        ERROR_SUCCESS);
    const DWORD bytes = static_cast<DWORD>((value.size() + (withNul ? 1 : 0)) * sizeof(wchar_t));
    const LONG result =
        RegSetValueExW(h, wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.utf16()), bytes);
    RegCloseKey(h);
    QCOMPARE(result, ERROR_SUCCESS);
}

wb::Cell text(const std::string& s)
{
    wb::Cell c;
    c.type = wb::Cell::Type::Text;
    c.text = s;
    return c;
}

} // namespace

class TestWindows final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\cqcx-tests");
        for (const QString& name : m_storeValues)
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kStoreKey, wide(name));
        m_storeValues.clear();
    }

    // Every value goes to the per-user key as a string and comes back the same in a new store.
    void registryStore_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("font text") << QStringLiteral("楷体,常规,38,0");
        QTest::newRow("number") << QStringLiteral("3");
        QTest::newRow("list with a colon and commas") << QStringLiteral("第一组:王芳,第二组:周杰");
        QTest::newRow("spaces kept") << QStringLiteral("开 始  ");
        QTest::newRow("empty") << QString();
        QTest::newRow("picture path") << QStringLiteral("C:\\Users\\王 芳\\图片\\背景 1.jpg");
    }
    void registryStore()
    {
        QFETCH(QString, value);
        const QString key = QStringLiteral("cqcxtest_%1").arg(QTest::currentDataTag()).replace(' ', '_');
        m_storeValues << key;
        {
            SettingsStore store;
            store.save(key, value);
            QVERIFY(!store.lastSaveFailed());
        }
        const auto stored = registryValue(HKEY_CURRENT_USER, kStoreKey, key);
        QVERIFY(stored);
        QCOMPARE(stored->first, DWORD(REG_SZ));
        QCOMPARE(stored->second, value);
        SettingsStore again;
        QCOMPARE(again.read(key), value);
        QCOMPARE(again.read(QStringLiteral("cqcxtest_never_written")), QString());
    }

    void msinfoLookup_data()
    {
        QTest::addColumn<QString>("pathValue");   // "-" for none
        QTest::addColumn<QString>("folderValue"); // "-" for none; "TEMP" for the test's folder
        QTest::addColumn<bool>("withNul");        // values stored with their NUL
        QTest::addColumn<bool>("programThere");   // MSINFO32.EXE in the test's folder
        QTest::addColumn<QString>("expected");    // "TEMP" for the test's MSINFO32.EXE
        const QString none = QStringLiteral("-");
        const QString temp = QStringLiteral("TEMP");
        const QString path = QStringLiteral("C:\\Program Files\\Common Files\\msinfo32.exe");
        QTest::newRow("neither value") << none << none << true << true << QString();
        QTest::newRow("PATH is started without a file test") << path << none << true << false << path;
        QTest::newRow("PATH stored without its NUL") << path << none << false << false << path;
        QTest::newRow("PATH comes first") << path << temp << true << true << path;
        QTest::newRow("folder with the program") << none << temp << true << true << temp;
        QTest::newRow("folder without its NUL") << none << temp << false << true << temp;
        QTest::newRow("folder without the program") << none << temp << true << false << QString();
    }
    void msinfoLookup()
    {
        QFETCH(QString, pathValue);
        QFETCH(QString, folderValue);
        QFETCH(bool, withNul);
        QFETCH(bool, programThere);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString folder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("系统 工具")));
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("\\MSINFO32.EXE");
        if (programThere) {
            QFile exe(program);
            QVERIFY(exe.open(QIODevice::WriteOnly));
        }
        if (pathValue != QStringLiteral("-"))
            setString(kSoftware + QStringLiteral("\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                      pathValue, withNul);
        if (folderValue != QStringLiteral("-"))
            setString(kSoftware + QStringLiteral("\\Microsoft\\Shared Tools Location"),
                      QStringLiteral("MSINFO"), folderValue == QStringLiteral("TEMP") ? folder : folderValue,
                      withNul);
        QCOMPARE(SystemInfo::msinfoProgram(HKEY_CURRENT_USER, kSoftware),
                 expected == QStringLiteral("TEMP") ? program : expected);
    }

    // A stored system colour is the Windows system colour of that index.
    void systemColours_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("5 window") << COLOR_WINDOW;
        QTest::newRow("8 window text") << COLOR_WINDOWTEXT;
        QTest::newRow("15 button face") << COLOR_BTNFACE;
        QTest::newRow("20 button highlight") << COLOR_BTNHIGHLIGHT;
    }
    void systemColours()
    {
        QFETCH(int, index);
        const DWORD rgb = GetSysColor(index);
        QCOMPARE(
            Appearance::resolveColour(static_cast<std::int32_t>(0x80000000u | static_cast<unsigned>(index))),
            QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    }

    // Workbooks written and read back under names that the ANSI code page cannot spell.
    void widePaths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("Chinese folder and file")
            << QStringLiteral("名单") << QStringLiteral("基础数据模板.xlsx");
        QTest::newRow("spaces") << QStringLiteral("my lists") << QStringLiteral("class 1 names.xlsx");
        QTest::newRow("both") << QStringLiteral("抽签 名单") << QStringLiteral("第一 组.xlsx");
        QTest::newRow("traditional characters") << QStringLiteral("繁體") << QStringLiteral("名單.xlsx");
    }
    void widePaths()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString where = dir.filePath(folder);
        QVERIFY(QDir().mkpath(where));
        const QString path = QDir::toNativeSeparators(where + QLatin1Char('/') + file);

        wb::Workbook book;
        book.sheets.emplace_back();
        book.sheets[0].name = "基础数据";
        book.sheets[0].setCell(1, 1, text("组别"));
        book.sheets[0].setCell(1, 2, text("姓名"));
        book.sheets[0].setCell(2, 1, text("第一组"));
        book.sheets[0].setCell(2, 2, text("王芳"));
        QCOMPARE(wb::writeXlsx(path.toStdString(), book, {}), std::string());
        // The finished file and nothing else: no scratch file left behind.
        QCOMPARE(QDir(where).entryList(QDir::Files | QDir::Hidden), QStringList{file});

        QCOMPARE(wb::detectFormat(path.toStdString()), wb::FileFormat::Xlsx);
        const wb::ReadResult read = wb::readWorkbook(path.toStdString());
        QVERIFY(read.workbook);
        QCOMPARE(wb::cellText(read.workbook->sheets[0].cell(2, 2)), std::string("王芳"));

        // The dump tool takes the name from its command line.
        QProcess dump;
        dump.start(QStringLiteral(CQCX_DUMP), {path});
        QVERIFY(dump.waitForFinished(60000));
        QCOMPARE(dump.exitCode(), 0);
        QCOMPARE(dump.readAllStandardOutput(), QByteArray("第一组\t王芳\n"));

        // The settings file of a store may sit there too.
        const QString ini = where + QStringLiteral("/设置 文件.ini");
        {
            SettingsStore store(ini);
            store.save(QStringLiteral("softname"), QStringLiteral("抽签"));
            QVERIFY(!store.lastSaveFailed());
        }
        QCOMPARE(SettingsStore(ini).read(QStringLiteral("softname")), QStringLiteral("抽签"));
    }

    // A write that fails leaves the file that was there untouched and no scratch file.
    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString where = dir.filePath(QStringLiteral("只读 名单"));
        QVERIFY(QDir().mkpath(where));
        const QString path = QDir::toNativeSeparators(where + QStringLiteral("/名单.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        wb::Workbook book;
        book.sheets.emplace_back();
        book.sheets[0].name = "a/b"; // a name no workbook may have
        QVERIFY(!wb::writeXlsx(path.toStdString(), book, {}).empty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(QDir(where).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("名单.xlsx")});
    }

    // A file replaced on another drive, where a move is a copy: the new file arrives whole and
    // nothing is left beside it. Under Wine, drive Z: reaches the host's tmpfs, another device.
    void replaceOnAnotherDrive()
    {
        QTemporaryDir here;
        QTemporaryDir there(QStringLiteral("Z:/dev/shm/抽签 名单-XXXXXX"));
        if (!there.isValid())
            QSKIP("no folder on a second drive");
        const auto put = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
        const QString probe = here.filePath(QStringLiteral("probe"));
        QVERIFY(put(probe, "p"));
        if (MoveFileExW(wide(native(probe)), wide(native(there.filePath(QStringLiteral("probe")))), 0) ||
            GetLastError() != ERROR_NOT_SAME_DEVICE)
            QSKIP("the two folders are on one drive");

        const QString from = here.filePath(QStringLiteral("新 名单.xlsx"));
        const QString to = there.filePath(QStringLiteral("名单.xlsx"));
        QVERIFY(put(from, "new"));
        QVERIFY(put(to, "old"));
        QVERIFY(wb::platform::replaceFile(native(from).toStdString(), native(to).toStdString()));
        QFile result(to);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), QByteArray("new"));
        QVERIFY(!QFile::exists(from));
        QCOMPARE(QDir(there.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("名单.xlsx")});
    }

    // The results journal in a folder the ANSI code page cannot spell, with the system's own sync:
    // every line is written and synced, a damaged file beside it is renamed, the session comes
    // back, and its export replaces an older one there.
    void journalInWideFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("抽签 记录"));
        const QDateTime t0(QDate(2026, 12, 13), QTime(14, 31, 2));
        const DrawRecord first{
            t0, QStringLiteral("全部"), QStringLiteral("第一组"), QStringLiteral("王芳"), 2, true};
        const DrawRecord second{
            t0.addSecs(5), QStringLiteral("第一组"), QStringLiteral("第一组"), QStringLiteral("周 杰"), 3,
            false};
        {
            Journal journal(folder);
            journal.beginSession(QStringLiteral("C:\\名单\\第一 组.xlsx"), t0);
            QVERIFY2(journal.record(first), qPrintable(journal.lastError()));
            QVERIFY2(journal.record(second), qPrintable(journal.lastError()));
        } // no end: the session stays unfinished
        const QString damaged = folder + QStringLiteral("/20261212-080000.jsonl");
        QFile bad(damaged);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("garbage\n");
        bad.close();

        Journal next(folder);
        const Journal::Recovery r = next.recover(t0.addSecs(60));
        QCOMPARE(r.problems.size(), 1);
        QVERIFY2(r.problems[0].contains(QDir::toNativeSeparators(damaged)), qPrintable(r.problems[0]));
        QVERIFY(!QFile::exists(damaged));
        QVERIFY(QFile::exists(damaged + QStringLiteral(".damaged")));
        QVERIFY(r.unfinished);
        QCOMPARE(r.unfinished->workbook, QStringLiteral("C:\\名单\\第一 组.xlsx"));
        QCOMPARE(r.unfinished->results, (std::vector<DrawRecord>{first, second}));
        next.resume(*r.unfinished);
        QVERIFY2(next.undo(t0.addSecs(70)), qPrintable(next.lastError()));
        QVERIFY(next.lastError().isEmpty());

        for (const QString& name : {QStringLiteral("抽签 结果.csv"), QStringLiteral("抽签 结果.xlsx")}) {
            const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            QCOMPARE(exportResults(path, next.results()), QString());
            const wb::ReadResult read = wb::readWorkbook(path.toStdString());
            QVERIFY2(read.workbook, name.toUtf8());
            QCOMPARE(read.workbook->sheets[0].lastRow(), 2);
            QCOMPARE(wb::cellText(read.workbook->sheets[0].cell(2, 5)), std::string("王芳"));
        }
        next.endSession(t0.addSecs(80));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4); // nothing left over
    }

private:
    QStringList m_storeValues;
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
