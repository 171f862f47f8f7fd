#include "core/spreadsheet/embeddedengine.h"
#include "core/texthash.h"

#include "workbook/cell.h"
#include "workbook/utf8.h"
#include "workbook/xlsxwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QTimer>
#include <array>
#include <vector>

namespace xl {

namespace {

constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;
// The rows the program ever reads; a height given down to here is the sheet's default height.
constexpr int kLastReadRow = 65536;
constexpr double kStandardRowHeight = 15;

// The spreadsheet's own numbers for the failures a late-bound call can raise here.
constexpr long kSubscriptOutOfRange = 9;
constexpr long kApplicationDefined = 1004;

[[noreturn]] void fail(long number, const QString& description)
{
    throw AutomationError(number, description);
}

std::string utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// fromUtf8 for the texts of a whole range, decoded straight into the string; malformed text is
// left to Qt, so the result is always what fromUtf8 gives. A short text (a name, a group) is
// decoded on the stack first, so that its string is allocated at its size.
QString textFromUtf8(const std::string& s)
{
    std::array<char16_t, 64> buffer;
    if (s.size() <= buffer.size()) {
        const std::ptrdiff_t units = wb::utf8ToUtf16(s, buffer.data());
        if (units < 0)
            return fromUtf8(s);
        return QString(reinterpret_cast<const QChar*>(buffer.data()), static_cast<qsizetype>(units));
    }
    QString out(static_cast<qsizetype>(s.size()), Qt::Uninitialized);
    const std::ptrdiff_t units = wb::utf8ToUtf16(s, reinterpret_cast<char16_t*>(out.data()));
    if (units < 0)
        return fromUtf8(s);
    out.truncate(units);
    return out;
}

void checkCell(int row, int column)
{
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn)
        fail(kApplicationDefined, QStringLiteral("单元格（%1，%2）超出工作表范围").arg(row).arg(column));
}

// "A", "$AB" -> 1, 28; 0 when not a column.
int columnNumber(QStringView letters)
{
    if (letters.startsWith(u'$'))
        letters = letters.mid(1);
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n <= kMaxColumn ? n : 0;
}

int rowNumber(QStringView digits)
{
    if (digits.startsWith(u'$'))
        digits = digits.mid(1);
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n >= 1 && n <= kMaxRow && !digits.startsWith(u'+') ? n : 0;
}

// "A:B", "A" -> first and last column.
std::pair<int, int> columnSpan(const QString& text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() <= 2) {
        const int first = columnNumber(parts.first());
        const int last = columnNumber(parts.last());
        if (first && last)
            return {std::min(first, last), std::max(first, last)};
    }
    fail(kApplicationDefined, QStringLiteral("列引用“%1”无效").arg(text));
}

// "1:65536", "3" -> first and last row.
std::pair<int, int> rowSpan(const QString& text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() <= 2) {
        const int first = rowNumber(parts.first());
        const int last = rowNumber(parts.last());
        if (first && last)
            return {std::min(first, last), std::max(first, last)};
    }
    fail(kApplicationDefined, QStringLiteral("行引用“%1”无效").arg(text));
}

wb::Align alignment(int constant)
{
    return constant == xlCenter ? wb::Align::Center : wb::Align::General;
}

class Book;

class SheetObject final : public Worksheet
{
public:
    SheetObject(Book& book, std::size_t index) : m_book(book), m_index(index) {}

    QString Name() const override;
    void setName(const QString& name) override;
    int RangeEndUpRow(const QString& address) const override;
    int CellsEndUpRow(int row, int column) const override;
    bool CellIsEmpty(int row, int column) const override;
    QString Cells(int row, int column) const override;
    std::vector<QString> RangeTexts(int firstRow, int lastRow, int columns) const override;
    std::vector<Entry> RangeEntries(int firstRow, int lastRow) const override;
    void setCells(int row, int column, const QString& text) override;
    void formatColumns(const QString& columns, double width, double fontSize, int horizontal,
                       int vertical) override;
    void setRowHeight(const QString& rows, double height) override;

private:
    wb::Sheet& sheet() const;
    // The sheet with columns first..last read.
    wb::Sheet& sheet(int first, int last) const;
    wb::SheetStyle& style() const;

    Book& m_book;
    std::size_t m_index;
};

class Book final : public Workbook
{
public:
    enum class Shown
    {
        No,
        Pending,
        Done,
        Failed // made visible, but it never reached the user
    };

    Book(wb::Workbook data, QString path, const WorkbookReader* reader = nullptr, int firstColumn = 1,
         int lastColumn = kMaxColumn)
        : data(std::move(data)), path(std::move(path)), m_reader(reader), m_firstColumn(firstColumn),
          m_lastColumn(lastColumn)
    {
        styles.resize(this->data.sheets.size());
        for (std::size_t i = 0; i < this->data.sheets.size(); ++i)
            m_sheets.push_back(std::make_unique<SheetObject>(*this, i));
    }

    // Makes the cells of columns first..last available: a workbook opened for fewer columns is
    // read again whole the first time a caller looks outside them.
    void needColumns(int first, int last)
    {
        if (first >= m_firstColumn && last <= m_lastColumn)
            return;
        wb::ReadResult read = (*m_reader)(path.toStdString(), wb::ReadLimits{});
        if (read.error != wb::ReadError::None || !read.workbook ||
            read.workbook->sheets.size() != data.sheets.size())
            fail(kApplicationDefined, QStringLiteral("无法再次读取工作簿“%1”：%2")
                                          .arg(QFileInfo(path).fileName(), fromUtf8(wb::describe(read))));
        for (std::size_t i = 0; i < data.sheets.size(); ++i)
            read.workbook->sheets[i].name = data.sheets[i].name;
        data = std::move(*read.workbook);
        m_firstColumn = 1;
        m_lastColumn = kMaxColumn;
    }

    Worksheet& Worksheets(int index) override { return Sheets(index); }
    Worksheet& Worksheets(const QString& name) override
    {
        for (std::size_t i = 0; i < data.sheets.size(); ++i)
            if (fromUtf8(data.sheets[i].name).compare(name, Qt::CaseInsensitive) == 0)
                return *m_sheets[i];
        fail(kSubscriptOutOfRange, QStringLiteral("下标越界：工作簿中没有名为“%1”的工作表").arg(name));
    }
    Worksheet& Sheets(int index) override
    {
        if (index < 1 || index > SheetsCount())
            fail(kSubscriptOutOfRange, QStringLiteral("下标越界：工作簿中没有第 %1 张工作表").arg(index));
        return *m_sheets[static_cast<std::size_t>(index - 1)];
    }
    int SheetsCount() const override { return static_cast<int>(data.sheets.size()); }

    bool isNew() const { return path.isEmpty(); }
    // Shown to the user: saved where asked (a new workbook) and opened by the desktop.

    wb::Workbook data;
    std::vector<wb::SheetStyle> styles;
    QString path;     // the file it was opened from; empty for a new workbook
    QString savePath; // where a new workbook made visible goes
    Shown shown = Shown::No;

private:
    std::vector<std::unique_ptr<SheetObject>> m_sheets;
    const WorkbookReader* m_reader;
    int m_firstColumn;
    int m_lastColumn;
};

wb::Sheet& SheetObject::sheet() const
{
    return m_book.data.sheets[m_index];
}

wb::Sheet& SheetObject::sheet(int first, int last) const
{
    m_book.needColumns(first, last);
    return sheet();
}

wb::SheetStyle& SheetObject::style() const
{
    return m_book.styles[m_index];
}

QString SheetObject::Name() const
{
    return fromUtf8(sheet().name);
}

void SheetObject::setName(const QString& name)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    bool valid = !name.isEmpty() && name.size() <= 31 && !name.contains(forbidden) &&
                 !name.startsWith(u'\'') && !name.endsWith(u'\'');
    for (std::size_t i = 0; valid && i < m_book.data.sheets.size(); ++i)
        if (i != m_index && fromUtf8(m_book.data.sheets[i].name).compare(name, Qt::CaseInsensitive) == 0)
            valid = false;
    if (!valid)
        fail(kApplicationDefined, QStringLiteral("工作表名称“%1”无效或已被使用").arg(name));
    sheet().name = utf8(name);
}

int SheetObject::RangeEndUpRow(const QString& address) const
{
    static const QRegularExpression cellRef(QStringLiteral("^(\\$?[A-Za-z]{1,3})(\\$?[0-9]{1,7})$"));
    const QRegularExpressionMatch m = cellRef.match(address.trimmed());
    const int column = m.hasMatch() ? columnNumber(m.capturedView(1)) : 0;
    const int row = m.hasMatch() ? rowNumber(m.capturedView(2)) : 0;
    if (!column || !row)
        fail(kApplicationDefined, QStringLiteral("单元格引用“%1”无效").arg(address));
    return sheet(column, column).endUp(row, column);
}

int SheetObject::CellsEndUpRow(int row, int column) const
{
    checkCell(row, column);
    return sheet(column, column).endUp(row, column);
}

bool SheetObject::CellIsEmpty(int row, int column) const
{
    checkCell(row, column);
    return sheet(column, column).cell(row, column).empty();
}

QString SheetObject::Cells(int row, int column) const
{
    checkCell(row, column);
    return fromUtf8(wb::cellText(sheet(column, column).cell(row, column)));
}

std::vector<QString> SheetObject::RangeTexts(int firstRow, int lastRow, int columns) const
{
    if (lastRow < firstRow)
        return {};
    checkCell(firstRow, 1);
    checkCell(lastRow, columns);
    return rangeTexts(sheet(1, columns), firstRow, lastRow, columns);
}

std::vector<Entry> SheetObject::RangeEntries(int firstRow, int lastRow) const
{
    if (lastRow < firstRow)
        return {};
    checkCell(firstRow, 1);
    checkCell(lastRow, 2);
    return rangeEntries(sheet(1, 2), firstRow, lastRow);
}

void SheetObject::setCells(int row, int column, const QString& text)
{
    checkCell(row, column);
    wb::Cell cell;
    if (!text.isEmpty()) {
        cell.type = wb::Cell::Type::Text;
        cell.text = utf8(text);
    }
    sheet(column, column).setCell(row, column, std::move(cell));
}

void SheetObject::formatColumns(const QString& columns, double width, double fontSize, int horizontal,
                                int vertical)
{
    const auto [first, last] = columnSpan(columns);
    if (!(width >= 0 && width <= 255))
        fail(kApplicationDefined, QStringLiteral("列宽 %1 超出范围").arg(width));
    if (!(fontSize >= 1 && fontSize <= 409))
        fail(kApplicationDefined, QStringLiteral("字号 %1 超出范围").arg(fontSize));
    for (int c = first; c <= last; ++c) {
        wb::ColumnStyle& s = style().columns[c];
        s.width = width;
        s.fontSize = fontSize;
        s.horizontal = alignment(horizontal);
        s.vertical = alignment(vertical);
    }
}

void SheetObject::setRowHeight(const QString& rows, double height)
{
    const auto [first, last] = rowSpan(rows);
    if (!(height >= 0 && height <= 409))
        fail(kApplicationDefined, QStringLiteral("行高 %1 超出范围").arg(height));
    wb::SheetStyle& s = style();
    if (last < kLastReadRow) {
        for (int r = first; r <= last; ++r)
            s.rowHeights[r] = height;
        return;
    }
    // Everything from first down becomes the default; the rows above keep the height they had.
    const double before = s.defaultRowHeight.value_or(kStandardRowHeight);
    for (int r = 1; r < first; ++r)
        s.rowHeights.try_emplace(r, before);
    s.rowHeights.erase(s.rowHeights.lower_bound(first), s.rowHeights.end());
    s.defaultRowHeight = height;
}

class EmbeddedApplication final : public Application, private Workbooks
{
public:
    EmbeddedApplication(EngineHost& host, WorkbookReader reader) : m_host(host), m_reader(std::move(reader))
    {
        if (!m_reader)
            m_reader = [](const std::string& path, const wb::ReadLimits& limits) {
                return wb::readWorkbook(path, limits);
            };
    }

    ~EmbeddedApplication() override
    {
        try {
            handOver();
        } catch (...) {
            // Releasing the object must not fail; whatever went wrong was reported already.
        }
    }

    void setVisible(bool visible) override
    {
        m_visible = visible;
        if (!visible)
            return;
        for (std::size_t i = 0; i < m_books.size(); ++i)
            show(*m_books[i]);
    }
    bool Visible() const override { return m_visible; }
    QString Version() const override { return embeddedEngineVersion(); }
    Workbooks& workbooks() override { return *this; }

    void Quit() override
    {
        close();
        m_visible = false;
    }

    bool handOver() override
    {
        bool reached = true;
        for (std::size_t i = 0; i < m_books.size(); ++i) {
            Book& book = *m_books[i];
            if (book.shown == Book::Shown::Pending)
                book.shown = writeAndOpen(book) ? Book::Shown::Done : Book::Shown::Failed;
            if (book.shown == Book::Shown::Failed)
                reached = false;
        }
        return reached;
    }

    // Writes a new workbook to the place chosen for it and opens it in the desktop's program.
    bool writeAndOpen(const Book& book)
    {
        const QString shown = QDir::toNativeSeparators(book.savePath);
        const std::string error = wb::writeXlsx(book.savePath.toStdString(), book.data, book.styles);
        if (!error.empty()) {
            m_host.notify(QStringLiteral("无法保存工作簿“%1”：%2").arg(shown, fromUtf8(error)));
            return false;
        }
        if (!m_host.openInDesktop(book.savePath)) {
            m_host.notify(QStringLiteral("工作簿已保存为“%1”，但本机没有能打开它的表格程序。"
                                         "填写名单需要一个表格程序（例如 LibreOffice Calc），"
                                         "请安装后再打开该文件。")
                              .arg(shown));
            return false;
        }
        return true;
    }

    // Workbooks
    Workbook& Open(const QString& path) override { return OpenColumns(path, 1, kMaxColumn); }

    Workbook& OpenColumns(const QString& path, int firstColumn, int lastColumn) override
    {
        QString name = QFileInfo(path).fileName();
        if (name.isEmpty())
            name = path;
        const wb::ReadLimits limits = wb::ReadLimits::columns(firstColumn, std::min(lastColumn, kMaxColumn));
        wb::ReadResult read = m_reader(path.toStdString(), limits);
        if (read.error == wb::ReadError::None && !read.workbook)
            read.error = wb::ReadError::Corrupt;
        if (read.error == wb::ReadError::None && read.workbook->sheets.empty())
            read.error = wb::ReadError::NoWorksheet;
        if (read.error != wb::ReadError::None)
            fail(kApplicationDefined,
                 QStringLiteral("无法打开工作簿“%1”：%2").arg(name, fromUtf8(wb::describe(read))));
        m_books.push_back(std::make_unique<Book>(std::move(*read.workbook),
                                                 QFileInfo(path).absoluteFilePath(), &m_reader,
                                                 limits.firstColumn, limits.maxColumn));
        Book& book = *m_books.back();
        if (m_visible)
            show(book);
        return book;
    }

    Workbook& Add() override
    {
        wb::Workbook data;
        data.sheets.emplace_back();
        data.sheets.back().name = "Sheet1";
        m_books.push_back(std::make_unique<Book>(std::move(data), QString()));
        Book& book = *m_books.back();
        if (m_visible)
            show(book);
        return book;
    }

    void close() override
    {
        handOver();
        m_books.clear();
    }

private:
    void show(Book& book)
    {
        if (book.shown != Book::Shown::No)
            return;
        book.shown = Book::Shown::Done;
        if (!book.isNew()) {
            if (!m_host.openInDesktop(book.path))
                m_host.notify(QStringLiteral("本机没有能打开“%1”的表格程序，请手动打开查看。")
                                  .arg(QDir::toNativeSeparators(book.path)));
            return;
        }
        const QString path = m_host.chooseSavePath();
        if (path.isEmpty()) {
            book.shown = Book::Shown::Failed;
            m_host.notify(QStringLiteral("您未选择保存位置，工作簿未保存！"));
            return;
        }
        book.savePath = path;
        book.shown = Book::Shown::Pending;
        QTimer::singleShot(0, &m_context, [this] { handOver(); });
    }

    EngineHost& m_host;
    WorkbookReader m_reader;
    bool m_visible = false;
    std::vector<std::unique_ptr<Book>> m_books;
    QObject m_context; // cancels a pending hand-over when the application is released first
};

} // namespace

std::unique_ptr<Application> createEmbeddedApplication(EngineHost& host, WorkbookReader reader)
{
    return std::make_unique<EmbeddedApplication>(host, std::move(reader));
}

namespace {

constexpr std::size_t kNone = SIZE_MAX;

// The texts of one column met so far, each with the place of its first cell. It takes up to
// kKept texts and then no more, so that it never pushes out a group it took before; once full,
// a column that stops finding anything (names that never repeat) is no longer looked up.
class SeenTexts
{
public:
    // The place of text's first cell, kNone for a text now taken in (whose place the caller
    // fills in), or nullptr when text is not there and cannot be taken in.
    std::size_t* find(std::string_view text)
    {
        if (m_missesWhenFull >= kGiveUp)
            return nullptr;
        if (m_slots.empty())
            m_slots.resize(2 * kKept);
        const std::uint64_t hash = textHash(text);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.text.data()) {
                if (m_count == kKept) {
                    ++m_missesWhenFull;
                    return nullptr;
                }
                ++m_count;
                slot = Slot{hash, text, kNone};
                return &slot.first;
            }
            if (slot.hash == hash && slot.text == text) {
                m_missesWhenFull = 0;
                return &slot.first;
            }
        }
    }

private:
    static constexpr std::size_t kKept = 4096;
    static constexpr std::size_t kGiveUp = 1024;
    struct Slot
    {
        std::uint64_t hash = 0;
        std::string_view text; // no data: an empty slot
        std::size_t first = kNone;
    };
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    std::size_t m_missesWhenFull = 0;
};

// The texts of a range into at(i), the i-th text of the range in row order, which the caller has
// made room for. A text met again is a copy of the QString made for it the first time, found by
// its place i: no QString is held anywhere else, so a text seen once costs no count of
// references.
template <class At>
void fillRangeTexts(const wb::Sheet& sheet, int firstRow, int lastRow, int columns, At&& at)
{
    const auto width = static_cast<std::size_t>(columns);
    // Shared strings go by their number (grown as higher numbers turn up).
    std::vector<std::size_t> shared;
    // Formats without a shared-string table (.ods, .csv, inline strings) repeat their texts too,
    // a group in every row: a table of the texts of each column (the last one for every column
    // from there on) hands out one QString for them, which also lets the pools find a group by
    // its storage.
    std::vector<SeenTexts> seen(static_cast<std::size_t>(std::min(columns, 8)));
    for (int r = firstRow; r <= lastRow; ++r) {
        const std::size_t rowAt = static_cast<std::size_t>(r - firstRow) * width;
        sheet.forEachInRow(r, [&](int column, const wb::Cell& cell) {
            if (column > columns)
                return;
            const std::size_t i = rowAt + static_cast<std::size_t>(column - 1);
            QString& text = at(i);
            if (cell.type != wb::Cell::Type::Text) {
                text = fromUtf8(wb::cellText(cell));
                return;
            }
            std::size_t* first;
            if (cell.sharedString < 0) {
                first =
                    seen[static_cast<std::size_t>(std::min<int>(column, static_cast<int>(seen.size())) - 1)]
                        .find(cell.text);
            } else {
                const auto index = static_cast<std::size_t>(cell.sharedString);
                if (index >= shared.size())
                    shared.resize(std::max(index + 1, shared.size() * 2), kNone);
                first = &shared[index];
            }
            if (!first || *first == kNone) {
                text = textFromUtf8(cell.text);
                if (first)
                    *first = i;
            } else {
                // Made by the copy constructor, which Qt has inline, and moved in.
                text = QString(at(*first));
            }
        });
    }
}

} // namespace

std::vector<QString> rangeTexts(const wb::Sheet& sheet, int firstRow, int lastRow, int columns)
{
    std::vector<QString> out;
    if (lastRow < firstRow || columns < 1)
        return out;
    out.resize(static_cast<std::size_t>(lastRow - firstRow + 1) * static_cast<std::size_t>(columns));
    fillRangeTexts(sheet, firstRow, lastRow, columns, [&out](std::size_t i) -> QString& { return out[i]; });
    return out;
}

std::vector<Entry> rangeEntries(const wb::Sheet& sheet, int firstRow, int lastRow)
{
    std::vector<Entry> out;
    if (lastRow < firstRow)
        return out;
    out.resize(static_cast<std::size_t>(lastRow - firstRow + 1));
    fillRangeTexts(sheet, firstRow, lastRow, 2, [&out](std::size_t i) -> QString& {
        Entry& entry = out[i / 2];
        return i % 2 == 0 ? entry.group : entry.name;
    });
    return out;
}

QString embeddedEngineVersion()
{
    return QStringLiteral("1.0");
}

} // namespace xl
