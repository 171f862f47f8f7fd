/*
 * Implements the in-memory spreadsheet application. Each call of the factory makes a FakeApp,
 * which is both the application and its workbook collection. Open finds a registered path and
 * wraps the shared Book in a FakeBookRef, so every application reaches the same sheets. Calls
 * write lines to the owner's log, and planted failures throw AutomationError with codes 429, 1004
 * or 9.
 */
#include "fakespreadsheet.h"

#include <QRegularExpression>

namespace {

// A view on a shared Book, owned by the FakeApp that opened it; dropping the view leaves the Book
// in the owner's files.
class FakeBookRef final : public xl::Workbook
{
public:
    FakeBookRef(FakeSpreadsheet& owner, std::shared_ptr<FakeSpreadsheet::Book> book)
        : m_owner(owner), m_book(std::move(book))
    {
    }
    xl::Worksheet& Worksheets(int index) override { return Sheets(index); }
    xl::Worksheet& Worksheets(const QString& name) override
    {
        m_owner.log << QStringLiteral("Worksheets %1").arg(name);
        // The first sheet with that name wins; if none matches, the call throws code 9, as an
        // index past the end does.
        for (auto& s : m_book->sheets)
            if (s->Name() == name)
                return *s;
        throw xl::AutomationError(9, QStringLiteral("下标越界"));
    }
    xl::Worksheet& Sheets(int index) override
    {
        // Indexes count from 1, so index 0 or anything above the count throws.
        if (index < 1 || index > SheetsCount())
            throw xl::AutomationError(9, QStringLiteral("下标越界"));
        return *m_book->sheets[static_cast<std::size_t>(index - 1)];
    }
    int SheetsCount() const override { return static_cast<int>(m_book->sheets.size()); }

private:
    FakeSpreadsheet& m_owner;
    std::shared_ptr<FakeSpreadsheet::Book> m_book;
};

} // namespace

class FakeApp final : public xl::Application, public xl::Workbooks
{
public:
    explicit FakeApp(FakeSpreadsheet& owner) : m_owner(owner)
    {
        // liveApps rises in the constructor and falls in the destructor, so a test can see whether
        // the shell released its application.
        ++m_owner.liveApps;
        m_owner.log << QStringLiteral("Connect");
    }
    ~FakeApp() override
    {
        --m_owner.liveApps;
        m_owner.log << QStringLiteral("release");
    }
    void setVisible(bool visible) override
    {
        m_visible = visible;
        m_owner.lastVisible = visible;
        m_owner.log << QStringLiteral("Visible=%1").arg(visible ? "true" : "false");
    }
    bool Visible() const override { return m_visible; }
    QString Version() const override { return QStringLiteral("16.0"); }
    xl::Workbooks& workbooks() override { return *this; }
    void Quit() override { m_owner.log << QStringLiteral("Quit"); }

    xl::Workbook& Open(const QString& path) override
    {
        m_owner.log << QStringLiteral("Open %1").arg(path);
        // The hook runs before the failure checks, so it fires even for an Open that will throw.
        if (m_owner.onOpen)
            m_owner.onOpen();
        // A planted failure is checked before the file lookup, so it wins even for a registered
        // path.
        if (m_owner.openFailures.contains(path))
            throw xl::AutomationError(1004, m_owner.openFailures.value(path));
        auto it = m_owner.m_files.find(path);
        if (it == m_owner.m_files.end())
            throw xl::AutomationError(1004, QStringLiteral("文件不存在"));
        // Each Open adds a new view; opening one path twice gives two views on the same Book.
        m_open.push_back(std::make_unique<FakeBookRef>(m_owner, it->second));
        return *m_open.back();
    }
    xl::Workbook& Add() override
    {
        m_owner.log << QStringLiteral("Add");
        auto book = std::make_shared<FakeSpreadsheet::Book>();
        for (int i = 1; i <= 3; ++i)
            book->sheets.push_back(
                std::make_shared<FakeSpreadsheet::Sheet>(m_owner, QStringLiteral("Sheet%1").arg(i)));
        // The Book is kept in added, so its sheets can still be inspected after this application
        // is gone.
        m_owner.added.push_back(book);
        m_open.push_back(std::make_unique<FakeBookRef>(m_owner, book));
        return *m_open.back();
    }
    void close() override
    {
        m_owner.log << QStringLiteral("close");
        // References that Open or Add returned earlier must not be used after this.
        m_open.clear();
    }

private:
    FakeSpreadsheet& m_owner;
    bool m_visible = false;
    std::vector<std::unique_ptr<FakeBookRef>> m_open;
};

std::shared_ptr<FakeSpreadsheet::Sheet> FakeSpreadsheet::sheet(const QString& name,
                                                               const std::vector<QStringList>& rows)
{
    // Sheets built here are only templates owned by a shared static instance, so planted failures
    // of a test's FakeSpreadsheet do not apply to them.
    static FakeSpreadsheet detached;
    auto s = std::make_shared<Sheet>(detached, name);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                s->cells[static_cast<int>(r) + 1][c + 1] = rows[r][c];
    return s;
}

void FakeSpreadsheet::addFile(const QString& path, std::vector<std::shared_ptr<Sheet>> sheets)
{
    auto book = std::make_shared<Book>();
    book->path = path;
    for (auto& s : sheets) {
        auto mine = std::make_shared<Sheet>(*this, s->Name());
        // Copies the cells into a sheet that this owner holds. Registering the same path again
        // replaces its book.
        mine->cells = s->cells;
        book->sheets.push_back(mine);
    }
    m_files[path] = book;
}

void FakeSpreadsheet::addNameList(const QString& path, const std::vector<std::pair<QString, QString>>& rows)
{
    std::vector<QStringList> cells{{QStringLiteral("组别/类别"), QStringLiteral("姓名/代码")}};
    for (const auto& [g, n] : rows)
        cells.push_back({g, n});
    addFile(path, {sheet(QStringLiteral("Sheet1"), cells)});
}

xl::ApplicationFactory FakeSpreadsheet::factory()
{
    // The lambda captures this, so this object must outlive the factory and every application it
    // makes.
    return [this]() -> std::unique_ptr<xl::Application> {
        if (connectFails)
            throw xl::AutomationError(429, QStringLiteral("ActiveX 部件不能创建对象"));
        return std::make_unique<FakeApp>(*this);
    };
}

void FakeSpreadsheet::Sheet::setName(const QString& name)
{
    m_name = name;
}

int FakeSpreadsheet::Sheet::RangeEndUpRow(const QString& address) const
{
    // Only capital letters followed by digits match; "$A$1" or "a1" throw code 1004.
    static const QRegularExpression re(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const auto m = re.match(address);
    if (!m.hasMatch())
        throw xl::AutomationError(1004, QStringLiteral("地址无效"));
    int column = 0;
    for (QChar ch : m.captured(1))
        column = column * 26 + (ch.unicode() - 'A' + 1);
    return CellsEndUpRow(m.captured(2).toInt(), column);
}

int FakeSpreadsheet::Sheet::CellsEndUpRow(int row, int column) const
{
    // upper_bound finds the first row below the given one, and stepping back scans from that row
    // upward. With text in rows 2 and 5 of the column, row 4 gives 2; with no text found, the
    // result is 1.
    for (auto it = cells.upper_bound(row); it != cells.begin();) {
        --it;
        auto c = it->second.find(column);
        if (c != it->second.end() && !c->second.isEmpty())
            return it->first;
    }
    return 1;
}

QString FakeSpreadsheet::Sheet::Cells(int row, int column) const
{
    // The countdown lives on the owner and is shared by all its sheets. With the counter at 2 and
    // cellsFailures at 1, reads 1 and 2 pass, read 3 throws, and the counter becomes -1, so later
    // reads pass. With cellsFailures at 2, reads 3 and 4 both throw.
    if (m_owner->cellsReadsBeforeFailure == 0) {
        if (--m_owner->cellsFailures <= 0)
            m_owner->cellsReadsBeforeFailure = -1;
        throw xl::AutomationError(1004, QStringLiteral("读取单元格失败"));
    }
    if (m_owner->cellsReadsBeforeFailure > 0)
        --m_owner->cellsReadsBeforeFailure;
    // find creates no entries, so reading an empty cell adds nothing for CellsEndUpRow to see.
    auto r = cells.find(row);
    if (r == cells.end())
        return {};
    auto c = r->second.find(column);
    return c == r->second.end() ? QString() : c->second;
}

void FakeSpreadsheet::Sheet::setCells(int row, int column, const QString& text)
{
    cells[row][column] = text;
}

void FakeSpreadsheet::Sheet::formatColumns(const QString& columns, double width, double fontSize,
                                           int horizontal, int vertical)
{
    // The failure throws before anything is recorded, so formats holds only calls that succeeded.
    if (m_owner->formatFailure)
        throw xl::AutomationError(1004, QStringLiteral("无法设置格式"));
    formats << QStringLiteral("Columns(%1) %2 %3 %4 %5")
                   .arg(columns)
                   .arg(width)
                   .arg(fontSize)
                   .arg(horizontal)
                   .arg(vertical);
}

void FakeSpreadsheet::Sheet::setRowHeight(const QString& rows, double height)
{
    formats << QStringLiteral("Rows(%1) %2").arg(rows).arg(height);
}
