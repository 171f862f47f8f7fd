#pragma once

#include "core/draw/drawstate.h"
#include "core/names/namelist.h"

#include <QString>
#include <exception>
#include <vector>

namespace xl {
class Application;
}

// What reading a name-list workbook gave: the rows of the new pool, or why there are none.
struct NameImportResult
{
    enum class Outcome
    {
        Read,
        NoData,
        Failed
    };
    Outcome outcome = Outcome::Failed;
    std::vector<Entry> rows;
    QString message; // Failed: what the user is told
};

// Reads the name list of a workbook without touching the draw state. The caller connects to the
// spreadsheet application and releases it afterwards; in between the import makes it invisible,
// opens the workbook, counts and reads the first sheet's rows, and ends with the workbook closed
// and the application quit: close then Quit after a reading, Quit then close when the sheet held
// no data, and each of the two allowed to fail in turn after a failure.
class NameImport final
{
public:
    // A reading that fails is tried again from the open sheet until attempts are used up.
    static NameImportResult read(xl::Application& app, const QString& path, NameList::Extent extent,
                                 int attempts);

    // The message for a workbook that could not be read: names the file and the reason.
    static QString readFailure(const QString& path, const std::exception& error);
    // Why a workbook call failed: the description of an automation error, else what the failure
    // says of itself.
    static QString reasonOf(const std::exception& error);
    // The ending after a failure: close the workbooks, then Quit, each allowed to fail.
    static void abandon(xl::Application& app) noexcept;
};
