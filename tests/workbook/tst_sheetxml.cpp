// The markup that the worksheet and shared-string reader must take apart: whole tiny documents,
// read through an .xlsx, against the cells they must give, or the refusal they must cause.

#include "sheetxmlcases.h"
#include "workbook/workbook.h"
#include "workbookfixtures.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Every stored cell as "A2=text" lines, rows top down: the reader's result, not the import's.
QString storedCells(const wb::Sheet& sheet)
{
    // Rows run from 1 to lastRow; forEachInRow visits only the stored cells of a row.
    QString out;
    for (int r = 1; r <= sheet.lastRow(); ++r)
        sheet.forEachInRow(r, [&](int column, const wb::Cell& cell) {
            // The column letter is 'A' plus (column - 1) % 26, so column 3 in row 2 gives "C2=".
            out += QChar(u'A' + (column - 1) % 26) + QString::number(r) + u'=' +
                   QString::fromStdString(wb::cellText(cell)) + u'\n';
        });
    return out;
}

} // namespace

// Each read writes a new numbered .xlsx into one temporary directory that lives as long as the
// test object.
class TestSheetXml : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts the files written so each case gets its own name and no earlier file is overwritten.
    int m_count = 0;

    wb::ReadResult read(const std::string& sheet, const std::string& strings)
    {
        fixtures::Parts parts = fixtures::xlsx("", strings);
        // Swaps the case's markup into the last part the fixture returns, which must therefore be
        // the worksheet.
        parts.back().second = sheet;
        const std::string path = m_dir.filePath(QString::number(++m_count) + ".xlsx").toStdString();
        if (!fixtures::writeZip(path, parts))
            qFatal("cannot write %s", path.c_str());
        return wb::readWorkbook(path);
    }

private Q_SLOTS:
    void cells_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QString>("expected");
        for (const sheetxml::CellCase& c : sheetxml::cellCases())
            QTest::newRow(c.name.c_str())
                << QByteArray::fromStdString(c.sheet) << QByteArray::fromStdString(c.strings)
                << QString::fromStdString(c.expected);
    }
    void cells()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QByteArray, strings);
        QFETCH(QString, expected);
        const wb::ReadResult r = read(sheet.toStdString(), strings.toStdString());
        // The error is checked first, because workbook is only read when it succeeded.
        QCOMPARE(r.error, wb::ReadError::None);
        // Only the first sheet is compared.
        QCOMPARE(storedCells(r.workbook->sheets.front()), expected);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QByteArray>("strings");
        for (const sheetxml::RefusedCase& c : sheetxml::refusedCases())
            QTest::newRow(c.name.c_str())
                << QByteArray::fromStdString(c.sheet) << QByteArray::fromStdString(c.strings);
    }
    void refused()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QByteArray, strings);
        // Every refused case must give Corrupt specifically, not some other error.
        QCOMPARE(read(sheet.toStdString(), strings.toStdString()).error, wb::ReadError::Corrupt);
    }
};

QTEST_GUILESS_MAIN(TestSheetXml)
#include "tst_sheetxml.moc"
