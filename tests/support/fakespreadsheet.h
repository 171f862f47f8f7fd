#pragma once

#include "core/spreadsheet/automation.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// An in-memory stand-in for the spreadsheet application: "files" are workbooks held by path,
// every object-model call is written to a log, and failures can be planted. Register its
// factory in the binding; each ConnectSpreadsheet creates a new application over the same files.
class FakeSpreadsheet
{
public:
    class Sheet;
    struct Book
    {
        std::vector<std::shared_ptr<Sheet>> sheets;
        QString path; // empty for a workbook made by Add
    };

    // A worksheet named name whose rows are given from row 1, one list of cells per row.
    static std::shared_ptr<Sheet> sheet(const QString& name, const std::vector<QStringList>& rows);
    void addFile(const QString& path, std::vector<std::shared_ptr<Sheet>> sheets);
    // Shorthand: one sheet "Sheet1" with a header row and the given (group, name) rows.
    void addNameList(const QString& path, const std::vector<std::pair<QString, QString>>& rows);

    xl::ApplicationFactory factory();

    QStringList log;
    // Planted failures.
    bool connectFails = false;
    // -1: never; n: after n good reads of Cells, the next cellsFailures reads throw.
    int cellsReadsBeforeFailure = -1;
    int cellsFailures = 1;
    QHash<QString, QString> openFailures; // path -> description
    // Runs at every Open, to look at the program while a workbook is being read.
    std::function<void()> onOpen;
    bool formatFailure = false;

    // Workbooks made by Add, in order (they outlive the application that made them).
    std::vector<std::shared_ptr<Book>> added;
    // Applications alive now (connected and not released).
    int liveApps = 0;
    bool lastVisible = false;

    class Sheet final : public xl::Worksheet
    {
    public:
        Sheet(FakeSpreadsheet& owner, QString name) : m_owner(&owner), m_name(std::move(name)) {}
        QString Name() const override { return m_name; }
        void setName(const QString& name) override;
        int RangeEndUpRow(const QString& address) const override;
        int CellsEndUpRow(int row, int column) const override;
        bool CellIsEmpty(int row, int column) const override { return Cells(row, column).isEmpty(); }
        QString Cells(int row, int column) const override;
        void setCells(int row, int column, const QString& text) override;
        void formatColumns(const QString& columns, double width, double fontSize, int horizontal,
                           int vertical) override;
        void setRowHeight(const QString& rows, double height) override;

        std::map<int, std::map<int, QString>> cells;
        QStringList formats;

    private:
        FakeSpreadsheet* m_owner;
        QString m_name;
    };

private:
    friend class FakeApp;
    std::map<QString, std::shared_ptr<Book>> m_files;
};
