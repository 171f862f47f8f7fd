/*
 * Connects the program to a spreadsheet application through a registry that maps automation names
 * to factories. The constructor registers the embedded engine under the third name, so that name
 * resolves unless tests clear the registry. FindSpreadsheetApp probes the three names in a fixed
 * order, and ProbeProgId records which one answered. ConnectSpreadsheet later creates a fresh
 * application for the preferred answered name and keeps it in m_app. DesktopEngineHost lets the
 * embedded engine reach the desktop for save dialogs, opening files and messages.
 */
#include "gui/spreadsheet/binding.h"

#include "core/spreadsheet/embeddedengine.h"
#include "gui/desktop.h"
#include "gui/spreadsheet/filedialog.h"

#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {

const QString kEt = QStringLiteral("ET.Application");
const QString kKet = QStringLiteral("KET.Application");
const QString kExcel = QStringLiteral("Excel.Application");

constexpr long kCannotCreate = 429;
constexpr long kTypeMismatch = 13;
constexpr long kAutomationFailure = 440;

// The embedded engine's way to the user: the save dialog, the desktop's spreadsheet program
// and message boxes.
class DesktopEngineHost final : public xl::EngineHost
{
public:
    explicit DesktopEngineHost(Desktop& desktop) : m_desktop(desktop) {}

    QString chooseSavePath() override
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QString path = FileDialog(m_desktop, nullptr, 1, QStringLiteral("请选择保存位置"),
                                  QStringLiteral("Excel 工作簿 (*.xlsx)|*.xlsx|"),
                                  QStringLiteral("基础数据模板.xlsx"), QStringLiteral("xlsx"), folder);
        // The engine writes .xlsx whatever the name says; a different extension would make the
        // desktop's program misread the file.
        if (!path.isEmpty() && QFileInfo(path).suffix().compare(u"xlsx", Qt::CaseInsensitive) != 0)
            path += QStringLiteral(".xlsx");
        return path;
    }

    bool openInDesktop(const QString& path) override { return m_desktop.openFile(path); }

    void notify(const QString& text) override { m_desktop.message(nullptr, text); }

private:
    Desktop& m_desktop;
};

} // namespace

SpreadsheetBinding::SpreadsheetBinding(Desktop& desktop)
    : m_desktop(desktop), m_host(std::make_unique<DesktopEngineHost>(desktop))
{
    registerProgId(kExcel, embeddedEngine());
}

SpreadsheetBinding::~SpreadsheetBinding()
{
    // Released before the host it may still hand a workbook to.
    m_app.reset();
}

// This overwrites any factory already under the name, so a test can replace the embedded engine by
// registering a fake under the same name.
void SpreadsheetBinding::registerProgId(const QString& name, xl::ApplicationFactory factory)
{
    m_registry[name] = std::move(factory);
}

void SpreadsheetBinding::clearProgIds()
{
    m_registry.clear();
}

xl::ApplicationFactory SpreadsheetBinding::embeddedEngine()
{
    xl::EngineHost* host = m_host.get();
    // The lambda captures the raw host pointer, so each factory it returns is usable only while
    // this binding's m_host lives.
    return [host] { return xl::createEmbeddedApplication(*host); };
}

std::unique_ptr<xl::Application> SpreadsheetBinding::create(const QString& name)
{
    auto it = m_registry.find(name);
    std::unique_ptr<xl::Application> app;
    // An unknown name, an empty factory and a factory that returns null all end in the same error
    // 429, which ProbeProgId treats as the application not being present.
    if (it != m_registry.end() && it->second)
        app = it->second();
    if (!app)
        throw xl::AutomationError(kCannotCreate, QStringLiteral("ActiveX 部件不能创建对象"));
    return app;
}

void SpreadsheetBinding::DetectSpreadsheetApp()
{
    if (!FindSpreadsheetApp())
        m_desktop.message(nullptr,
                          QStringLiteral("本机未安装Excel或WPS，无法运行此程序，请先安装相应的程序！"),
                          QStringLiteral("温馨提示"), Desktop::Icon::Information);
}

bool SpreadsheetBinding::FindSpreadsheetApp()
{
    m_detected = true;
    // The first name to answer wins and later names are not probed, so one run sets only one
    // answered flag even on a machine that has several applications.
    for (const QString& name : {kEt, kKet, kExcel})
        if (ProbeProgId(name))
            return true;
    return false;
}

bool SpreadsheetBinding::ProbeProgId(const QString& name)
{
    long number = 0;
    QString description;
    try {
        std::unique_ptr<xl::Application> app = create(name);
        // m_app is replaced before the version check, so a probe that fails the check below still
        // leaves the created application held.
        m_app = std::move(app);
        m_app->setVisible(false);
        bool numeric = false;
        // A version that does not parse as a C-locale number, such as text with letters, counts as
        // a type mismatch; "11.0" passes.
        QLocale::c().toDouble(m_app->Version().trimmed(), &numeric);
        if (!numeric)
            throw xl::AutomationError(kTypeMismatch, QStringLiteral("类型不匹配"));
        if (name == kEt)
            m_answeredEt = true;
        else if (name == kKet)
            m_answeredKet = true;
        else if (name == kExcel)
            m_answeredExcel = true;
        return true;
    } catch (const xl::AutomationError& e) {
        // A creation failure stays silent so the caller can try the next name. Any other error is
        // shown to the user and still counts as no answer.
        if (e.number == kCannotCreate)
            return false;
        number = e.number;
        description = e.description;
    } catch (const std::exception& e) {
        number = kAutomationFailure;
        description = QString::fromLocal8Bit(e.what());
    }
    m_desktop.message(nullptr, QStringLiteral("错误代码：%1\r\n错误描述：%2").arg(number).arg(description),
                      QStringLiteral("错误"), Desktop::Icon::Critical);
    return false;
}

xl::Application& SpreadsheetBinding::ConnectSpreadsheet()
{
    // The start-up detection decides the name; an operation that runs before it (only a test
    // can do that) has it decided here, without the start-up message.
    if (!m_detected)
        FindSpreadsheetApp();
    // This prefers the third name, then the second, then the first, which is the reverse of the
    // probe order. When no name answered, it falls back to the first name, and create throws
    // unless that name is registered.
    const QString& name = m_answeredExcel ? kExcel : m_answeredKet ? kKet : kEt;
    std::unique_ptr<xl::Application> app = create(name);
    m_app = std::move(app);
    return *m_app;
}

QString SpreadsheetBinding::SpreadsheetProgId() const
{
    // The flags are checked in probe order, the opposite of ConnectSpreadsheet's preference.
    if (m_answeredEt)
        return kEt;
    if (m_answeredKet)
        return kKet;
    if (m_answeredExcel)
        return kExcel;
    return {};
}
