/*
 * A SpreadsheetBinding whose detection reports that no application answers. Its ConnectSpreadsheet
 * resolves one fixed automation name only through factories that callers register.
 */
#include "sheets/binding.h"

#include "app/desktop.h"

// Detection and connection are filled in with the spreadsheet work; until then nothing answers.

SpreadsheetBinding::SpreadsheetBinding(Desktop& desktop) : m_desktop(desktop) {}
SpreadsheetBinding::~SpreadsheetBinding() = default;

void SpreadsheetBinding::registerProgId(const QString& name, xl::ApplicationFactory factory)
{
    m_registry[name] = std::move(factory);
}

std::unique_ptr<xl::Application> SpreadsheetBinding::create(const QString& name)
{
    auto it = m_registry.find(name);
    // An unregistered name fails with the same error number as an application that cannot be
    // created.
    if (it == m_registry.end())
        throw xl::AutomationError(429, QStringLiteral("ActiveX 部件不能创建对象"));
    return it->second();
}

void SpreadsheetBinding::DetectSpreadsheetApp() {}
bool SpreadsheetBinding::FindSpreadsheetApp() { return false; }
bool SpreadsheetBinding::ProbeProgId(const QString&) { return false; }

xl::Application& SpreadsheetBinding::ConnectSpreadsheet()
{
    // The previous application is released before the new one is created, so two never exist at
    // once.
    m_app.reset();
    m_app = create(QStringLiteral("Excel.Application"));
    return *m_app;
}
