#pragma once

#include "core/spreadsheet/automation.h"

#include <QString>
#include <map>
#include <memory>

class Desktop;
namespace xl {
class EngineHost;
}

// Finds the spreadsheet application at start-up and opens a fresh connection to it for every
// workbook operation. Automation names resolve through a registry of engine factories; a name
// that is not registered fails like automation error 429. The embedded workbook engine answers
// to "Excel.Application" from the start; tests may clear the registry and register fakes.
class SpreadsheetBinding
{
public:
    explicit SpreadsheetBinding(Desktop& desktop);
    ~SpreadsheetBinding();

    void registerProgId(const QString& name, xl::ApplicationFactory factory);
    void clearProgIds();
    // A factory of the embedded engine, handing visible workbooks to this binding's desktop.
    xl::ApplicationFactory embeddedEngine();

    void DetectSpreadsheetApp();
    bool FindSpreadsheetApp();
    bool ProbeProgId(const QString& name);
    // Creates a new application object and holds it in SpreadsheetApp, replacing what was held.
    // Throws xl::AutomationError when it cannot be created.
    xl::Application& ConnectSpreadsheet();
    xl::Application* SpreadsheetApp() const { return m_app.get(); }
    void releaseSpreadsheetApp() { m_app.reset(); }

    // The name that answered at start-up; empty when none did.
    QString SpreadsheetProgId() const;

private:
    std::unique_ptr<xl::Application> create(const QString& name);

    Desktop& m_desktop;
    std::unique_ptr<xl::EngineHost> m_host;
    std::map<QString, xl::ApplicationFactory> m_registry;
    std::unique_ptr<xl::Application> m_app;
    bool m_answeredEt = false;
    bool m_answeredKet = false;
    bool m_answeredExcel = false;
    bool m_detected = false;
};
